#pragma once

#include <string>

// The preset menu (the control with this tag) holds the file chosen in its last dialog, which
// the plug-in core reads for the load and save actions. UI thread only.
constexpr int kPresetMenuTag = 3;

class PresetFileSource
{
public:
  virtual ~PresetFileSource() = default;
  // The full path of the last dialog's choice; empty after a cancel.
  virtual const std::string& ChosenFile() const = 0;
};
