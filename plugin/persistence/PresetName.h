#pragma once
#include <string>
#include <string_view>

// The preset name a saved file gets from its path: the file name without its extension, at most
// 259 bytes, cut on a character boundary.
std::string PresetNameFromPath(std::string_view path);
