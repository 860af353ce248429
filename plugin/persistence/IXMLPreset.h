#pragma once
#include <string>

#include "plugin/persistence/PresetParamTable.h"

// Settings for preset files, the plug-in name test and the parameter lookup by name.
class IXMLPreset
{
public:
  std::string mXMLPluginName;
  std::string mXMLPluginVersion;
  const PresetParamInfo* mPresetParams = nullptr;
  bool mUsePresetParams = false;
  const char* const* mAltPluginNames = nullptr;
  bool mHasAltPluginNames = false;
};
