#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os/FileDialog.h"

// The dialog programs behind the system file dialog: which one runs, how it is asked, how its
// answer is read. Pure functions; any thread.
namespace os
{
enum class DialogTool
{
  kZenity,
  kKdialog,
};

struct FoundDialogTool
{
  DialogTool tool;
  std::string program; // absolute path
};

// desktop: the value of XDG_CURRENT_DESKTOP (a ':'-separated list), null when unset.
// searchPath: a PATH value. nullopt when neither program is installed.
std::optional<FoundDialogTool> FindDialogTool(const char* desktop, std::string_view searchPath);

// The whole argument vector, program name first.
std::vector<std::string> FileDialogArguments(DialogTool tool, const FileDialogRequest& request);

// The chosen path from a dialog program's standard output: its first line when that is an
// absolute path, else "".
std::string ChosenPathFromOutput(const std::string& output);
} // namespace os
