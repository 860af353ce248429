#include "editor/PresetSaveMessage.h"

#include "platform/os/Files.h"

namespace
{
// The box does not wrap its lines: a long folder is broken before a separator, so that each
// piece fits the box at the editor's width.
constexpr size_t kMaxFolderLineBytes = 48;

std::string BrokenFolder(const std::string& folder)
{
  std::string text, line;
  for (size_t start = 0; start < folder.size();)
  {
    const size_t next = folder.find(os::kPathSeparator, start + 1);
    const size_t end = next == std::string::npos ? folder.size() : next;
    if (!line.empty() && line.size() + (end - start) > kMaxFolderLineBytes)
    {
      text += line + "\n";
      line.clear();
    }
    line.append(folder, start, end - start);
    start = end;
  }
  return text + line;
}
} // namespace

std::string PresetNotSavedText(const std::string& path, const std::string& reason)
{
  std::string text = "Could not save the preset";
  const size_t slash = path.rfind(os::kPathSeparator);
  if (path.empty())
    text += ".";
  else if (slash == std::string::npos)
    text += " as the file \"" + path + "\".";
  else
  {
    const std::string folder = slash == 0 ? path.substr(0, 1) : path.substr(0, slash);
    text += " as the file\n\"" + path.substr(slash + 1) + "\" in the folder\n" + BrokenFolder(folder);
  }
  return text + "\n" + reason + ".";
}
