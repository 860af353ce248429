#pragma once

#include "platform/iplug/IPlugStructs.h"

// The plug-in's compiled-in configuration, the same for both deliverables.
namespace config
{
constexpr int kNumPresets = 1;
constexpr const char* kPluginName = "Ombrelnogpu";
constexpr const char* kMfrName = "Kestrune";
constexpr int kVendorVersion = 0x00010307;
constexpr const char* kVersionText = "1.3.7";
constexpr int kUniqueID = iplug::PackFourCC("KS75");
constexpr int kMfrID = iplug::PackFourCC("KSNE");
constexpr int kEditorWidth = 468;
constexpr int kEditorHeight = 450;
constexpr int kEditorFps = 60;

iplug::Config MakeConfig();
} // namespace config
