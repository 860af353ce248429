#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/os/FileDialog.h"
#include "platform/os/UrlOpener.h"

namespace iplug::testing
{
// What the editor asked of the OS services, and how they answer. Shared between the harness
// and the service objects the graphics object owns (which die with the editor).
struct EditorServiceScript
{
  struct DialogAnswer
  {
    std::string path; // "" = cancel
    int afterPolls = 0; // idle polls before the answer comes
  };

  bool online = true;
  std::vector<std::string> openedUrls;
  std::vector<os::FileDialogRequest> dialogRequests;
  std::vector<DialogAnswer> dialogAnswers; // used in order
  int dialogsCancelled = 0;
  bool dialogRunning = false;
  bool dialogProgram = true; // a dialog program is installed
};

std::unique_ptr<os::IUrlOpener> MakeRecordingUrlOpener(std::shared_ptr<EditorServiceScript> script);
std::unique_ptr<os::IConnectionProbe> MakeScriptedProbe(std::shared_ptr<EditorServiceScript> script);
std::unique_ptr<os::IFileDialogProvider> MakeScriptedFileDialog(std::shared_ptr<EditorServiceScript> script);
} // namespace iplug::testing
