#include "tools/render/PluginParameters.h"

#include <charconv>

#include "plugin/Ombrelnogpu.h"

namespace render
{
PluginParameters::PluginParameters()
  : mPlugin(CreatePluginInstance(iplug::InstanceInfo{})), mCount(mPlugin ? kNumParams : 0)
{
}

const PluginParameters& PluginParameters::Get()
{
  static const PluginParameters table;
  return table;
}

const iplug::IParam& PluginParameters::At(int index) const { return *mPlugin->GetParam(index); }

int PluginParameters::Find(const std::string& name) const
{
  for (int i = 0; i < mCount; ++i)
    if (name == At(i).GetName()) return i;
  return -1;
}

std::string ChoiceList(const iplug::IParam& p)
{
  std::string list;
  for (int i = 0; i < p.NDisplayTexts(); ++i) list += (i ? ", " : "") + std::string(p.GetDisplayText(i));
  return list;
}

std::string NumberText(double value)
{
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof(buf), value + 0.0);
  return std::string(buf, res.ptr);
}
} // namespace render
