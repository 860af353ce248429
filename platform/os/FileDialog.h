#pragma once
#include <memory>
#include <optional>
#include <string>

// File dialogs for the editor, shown by a separate dialog program.
namespace os
{
struct FileDialogRequest
{
  bool save = false;
  std::string startFolder;
  std::string fileName;
  std::string extension; // without the full stop, e.g. "kpf"
};

// One dialog at a time. The editor's UI thread calls every entry point.
class IFileDialogProvider
{
public:
  virtual ~IFileDialogProvider() = default;
  // Shows the dialog (ending one still shown) and returns at once.
  virtual void Start(const FileDialogRequest& request) = 0;
  // Never blocks: nullopt while the dialog runs (and when none was started); then, once, the
  // chosen absolute path, or "" for cancel, no dialog program installed, or an answer that is no
  // absolute path.
  virtual std::optional<std::string> Poll() = 0;
  // True from Start until Poll has handed out the answer.
  virtual bool Running() const = 0;
  // Ends a dialog still shown and drops its answer; no child is left behind.
  virtual void Cancel() = 0;
  // False when no dialog program is installed: Start would show nothing.
  virtual bool ProgramAvailable() const = 0;
};

// kdialog on KDE desktops, else zenity, else whichever of the two is installed. Any thread may
// make one.
std::unique_ptr<IFileDialogProvider> MakeSystemFileDialogProvider();

// path with "." + extension added when its file name does not already end so (case matters, as
// on the file system). A path ending in '/' names no file and comes back unchanged. Any thread.
std::string WithExtension(const std::string& path, const std::string& extension);
} // namespace os
