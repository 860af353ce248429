/*
 * Identity checks for preset files: the plug-in name test, and a linear first-match search of
 * parameters by name.
 */
#include "plugin/persistence/IXMLPreset.h"

#include <cstring>

#include "platform/iplug/IPluginBase.h"

bool IXMLPreset::CheckPluginName(const iplug::IPluginBase& plugin, const char* name) const
{
  if (!name) return false;
  if (std::strcmp(name, plugin.GetPluginName()) == 0) return true;
  // The alternative list ends at its first null entry.
  if (mHasAltPluginNames && mAltPluginNames)
    for (const char* const* alt = mAltPluginNames; *alt; ++alt)
      if (std::strcmp(name, *alt) == 0) return true;
  return false;
}

int IXMLPreset::GetParamIdxByName(const iplug::IPluginBase& plugin, const char* name)
{
  if (!name) return -1;
  // When names repeat, the lowest index wins.
  for (int i = 0; i < plugin.NParams(); ++i)
    if (std::strcmp(plugin.GetParam(i)->GetName(), name) == 0) return i;
  return -1;
}
