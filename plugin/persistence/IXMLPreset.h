#pragma once
#include <string>

#include "plugin/persistence/PresetParamTable.h"

namespace iplug
{
class IPluginBase;
}

// Settings for preset files, the plug-in name test and the parameter lookup by name.
class IXMLPreset
{
public:
  // True when the name is the plug-in's own, or, when enabled, one of the alternative names.
  // A missing name is never accepted.
  bool CheckPluginName(const iplug::IPluginBase& plugin, const char* name) const;

  // Index of the first parameter whose name equals the given one byte for byte, -1 when none.
  static int GetParamIdxByName(const iplug::IPluginBase& plugin, const char* name);

  std::string mXMLPluginName;
  std::string mXMLPluginVersion;
  const PresetParamInfo* mPresetParams = nullptr;
  bool mUsePresetParams = false;
  const char* const* mAltPluginNames = nullptr;
  bool mHasAltPluginNames = false;
};
