#include "platform/formats/aax/IPlugAAX.h"

namespace iplug
{
IPlugAAX::IPlugAAX(const InstanceInfo&, const Config& config) : IPlugAPIBase(config, kAPIAAX) {}

IPlugAAX::~IPlugAAX() = default;
} // namespace iplug
