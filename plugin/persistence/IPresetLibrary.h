#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/iplug/IPlugStructs.h"
#include "plugin/persistence/PresetParamTable.h"

// Marks an entry of a value array that received no value; it takes the parameter's default.
constexpr double kUnsetParamValue = 9.999e-8;

// The plug-in's preset store: factory presets, user presets from the data folder, and the
// record "Reset to default" recalls. Every record holds one state block.
class IPresetLibrary
{
public:
  using Record = iplug::IPreset;

  IPresetLibrary();

  // Menu order: "Init", then the factory table.
  std::vector<std::unique_ptr<Record>> mFactoryPresets;
  // One per accepted preset file of the data folder, in file-name order. UI thread only.
  std::vector<std::unique_ptr<Record>> mUserPresets;
  // The file each user preset came from, by the same index: its stored name need not be the
  // file's name.
  std::vector<std::string> mUserPresetPaths;
  // Every parameter at its built-in default, named "Init".
  Record mDefaultPreset;
  bool mAllowAppend = false;
  const PresetParamInfo* mPresetParams = nullptr;
};

// A new record: not initialised, named "empty", no chunk.
void ResetPresetRecord(iplug::IPreset& record);
