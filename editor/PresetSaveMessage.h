#pragma once
#include <string>

// The message box text that tells a preset save failed: the file, its folder on lines of its own
// and the reason. An empty path gives the reason alone.
std::string PresetNotSavedText(const std::string& path, const std::string& reason);
