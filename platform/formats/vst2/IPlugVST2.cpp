#include "platform/formats/vst2/IPlugVST2.h"

namespace iplug
{
IPlugVST2::IPlugVST2(const InstanceInfo& info, const Config& config)
  : IPlugAPIBase(config, kAPIVST2), mInstanceInfo(info)
{
}

IPlugVST2::~IPlugVST2() = default;
} // namespace iplug
