#pragma once

#include "platform/iplug/IPlugAPIBase.h"

namespace iplug
{
// The VST 2 format class.
class IPlugVST2 : public IPlugAPIBase
{
public:
  IPlugVST2(const InstanceInfo& info, const Config& config);
  ~IPlugVST2() override;

protected:
  InstanceInfo mInstanceInfo;
};
} // namespace iplug
