#pragma once

#include <memory>
#include <optional>
#include <string>

namespace os
{
struct FileDialogRequest
{
  bool save;
  std::string startFolder;
  std::string fileName;
  std::string extension; // "kpf"
};

// A file dialog run as a separate process. UI thread only.
class IFileDialogProvider
{
public:
  virtual ~IFileDialogProvider() = default;
  virtual void Start(const FileDialogRequest& request) = 0; // never blocks
  // Non-blocking, from the editor's idle: nullopt while the dialog runs; then the chosen absolute
  // path, or "" for cancel / no tool installed / a line that is no absolute path.
  virtual std::optional<std::string> Poll() = 0;
  virtual bool Running() const = 0;
  virtual void Cancel() = 0; // terminates and reaps the child
};

std::unique_ptr<IFileDialogProvider> MakeSystemFileDialogProvider(); // kdialog / zenity via posix_spawn
} // namespace os
