#pragma once

#include "platform/iplug/IPlugAPIBase.h"

namespace iplug
{
// The AAX format class.
class IPlugAAX : public IPlugAPIBase
{
public:
  IPlugAAX(const InstanceInfo& info, const Config& config);
  ~IPlugAAX() override;
};
} // namespace iplug
