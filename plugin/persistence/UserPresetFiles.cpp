#include "plugin/persistence/UserPresetFiles.h"

#include "platform/os/Files.h"

bool IsUserPresetFileName(std::string_view name)
{
  return name.size() >= 4 && name.find(".kpf") != std::string_view::npos;
}

std::vector<std::string> ListUserPresetFiles(const std::string& folder)
{
  std::vector<std::string> names;
  std::vector<std::string> paths;
  if (folder.empty() || !os::ListRegularFiles(folder, names)) return paths;
  // File names are taken as the bytes the file system holds (UTF-8 here), never re-encoded.
  for (const auto& name : names)
    if (IsUserPresetFileName(name)) paths.push_back(folder + os::kPathSeparator + name);
  return paths;
}
