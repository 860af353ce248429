/*
 * Chooses between kdialog and zenity, builds the argument vector that asks the chosen tool for a
 * file, and reads the chosen path back from its output. FindDialogTool searches the PATH for the
 * preferred tool first. FileDialogArguments then shapes the request for that tool, and
 * ChosenPathFromOutput accepts only the first line, and only when it is an absolute path.
 */
#include "platform/os/FileDialogTools.h"

#include "platform/os/ChildProcess.h"

namespace os
{
namespace
{
// Matches whole ':'-separated entries: "GNOME:KDE" matches on its second entry, while "KDEX" or
// "XKDE" do not.
bool NamesKde(const char* desktop)
{
  if (!desktop) return false;
  const std::string_view list(desktop);
  size_t start = 0;
  while (start <= list.size())
  {
    size_t end = list.find(':', start);
    if (end == std::string_view::npos) end = list.size();
    if (list.substr(start, end - start) == "KDE") return true;
    start = end + 1;
  }
  return false;
}

// The tools take the folder as a positional argument or after "=": only an absolute folder
// can neither start an option nor depend on the host's working folder.
std::string FolderArgument(const std::string& folder)
{
  if (folder.empty() || folder.front() != '/') return "/";
  return folder;
}
} // namespace

std::optional<FoundDialogTool> FindDialogTool(const char* desktop, std::string_view searchPath)
{
  const bool kde = NamesKde(desktop);
  // On a KDE desktop kdialog is tried first, elsewhere zenity; the other one is the fallback.
  const DialogTool order[2] = {kde ? DialogTool::kKdialog : DialogTool::kZenity,
                               kde ? DialogTool::kZenity : DialogTool::kKdialog};
  for (const DialogTool tool : order)
  {
    std::string program = FindExecutable(tool == DialogTool::kKdialog ? "kdialog" : "zenity", searchPath);
    if (!program.empty()) return FoundDialogTool{tool, std::move(program)};
  }
  return std::nullopt;
}

std::vector<std::string> FileDialogArguments(DialogTool tool, const FileDialogRequest& request)
{
  const std::string folder = FolderArgument(request.startFolder);
  const std::string& ext = request.extension;
  if (tool == DialogTool::kKdialog)
    return {"kdialog", request.save ? "--getsavefilename" : "--getopenfilename", folder, "*." + ext + "|Presets"};

  std::vector<std::string> args{"zenity", "--file-selection"};
  if (request.save)
  {
    args.push_back("--save");
    args.push_back("--confirm-overwrite");
  }
  // A '/' is added only when missing, so the root "/" stays "/" rather than becoming "//".
  args.push_back("--filename=" + folder + (folder.back() == '/' ? "" : "/"));
  args.push_back("--file-filter=Presets (*." + ext + ") | *." + ext);
  return args;
}

std::string ChosenPathFromOutput(const std::string& output)
{
  const size_t newline = output.find('\n');
  // A line cut off by the output limit is no whole path.
  if (newline == std::string::npos && output.size() >= kMaxChildOutput) return {};
  std::string line = output.substr(0, newline);
  // An empty, relative or NUL-holding first line gives "", the same answer as a cancel.
  if (line.empty() || line.front() != '/' || line.find('\0') != std::string::npos) return {};
  return line;
}
} // namespace os
