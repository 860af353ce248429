#pragma once
#include <string>

struct PresetXMLRead;

#include "plugin/persistence/PresetParamTable.h"

namespace iplug
{
class IPluginBase;
}

// Why a preset file was not saved: the file it was for (empty when there was none to try) and
// the reason in the system's words.
struct PresetSaveFailure
{
  std::string mPath;
  std::string mReason;
};

// Settings for preset files, the plug-in name test and the parameter lookup by name.
class IXMLPreset
{
public:
  // True when the name is the plug-in's own, or, when enabled, one of the alternative names.
  // A missing name is never accepted.
  bool CheckPluginName(const iplug::IPluginBase& plugin, const char* name) const;

  // Index of the first parameter whose name equals the given one byte for byte, -1 when none.
  static int GetParamIdxByName(const iplug::IPluginBase& plugin, const char* name);

  // Preset files. Paths are UTF-8; preset names are UTF-8 in memory and Windows-1252 in files.

  // Writes the current parameters as a preset file; the old file stays whole until the new one
  // is complete. False when nothing was written; failure, when given, then says why.
  bool SavePresetXML(const iplug::IPluginBase& plugin, const std::string& path, const std::string& presetName,
                     PresetSaveFailure* failure = nullptr) const;
  // The default preset file of the folder ("default.kpf", named "Init").
  bool SaveDefaultPresetXML(const iplug::IPluginBase& plugin, std::string folder,
                            PresetSaveFailure* failure = nullptr) const;
  // Reads and checks the whole file; only an accepted file changes anything. Modes: defaultLoad
  // sets the parameters and the current slot; otherwise validateOnly only checks; otherwise
  // (apply) the parameters are set and restored through the current slot, so every parameter is
  // reported and the host told. The table's parameters go to their defaults before the file's
  // values are applied. outName receives the preset name.
  bool _LoadPresetXML(iplug::IPluginBase& plugin, const std::string& path, std::string* outName, bool defaultLoad,
                      bool validateOnly, bool tableOnly) const;
  // The file's values into values (one per parameter); the table's entries take their defaults
  // first. Parameters are not touched; values only when the file is accepted.
  bool LoadPresetXML2ParamArray(const iplug::IPluginBase& plugin, const std::string& path, double* values,
                                std::string* outName, bool tableOnly) const;
  bool LoadDefaultPresetXML(iplug::IPluginBase& plugin, std::string folder) const;

  std::string mXMLPluginName;
  std::string mXMLPluginVersion;
  const PresetParamInfo* mPresetParams = nullptr;
  bool mUsePresetParams = false;
  const char* const* mAltPluginNames = nullptr;
  bool mHasAltPluginNames = false;

private:
  bool ReadPresetFile(const iplug::IPluginBase& plugin, const std::string& path, PresetXMLRead& out) const;
};
