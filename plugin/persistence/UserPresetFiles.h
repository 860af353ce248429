#pragma once
#include <string>
#include <string_view>
#include <vector>

// A file of the data folder is a user preset candidate when its name has at least 4 bytes and
// holds ".kpf" anywhere (letter case counts).
bool IsUserPresetFileName(std::string_view name);

// Paths of the candidate regular files in folder, in byte order of their names. Empty when the
// folder is missing or cannot be listed.
std::vector<std::string> ListUserPresetFiles(const std::string& folder);
