#include <cstdlib>

#include "platform/os/ChildProcess.h"
#include "platform/os/FileDialog.h"
#include "platform/os/FileDialogTools.h"

namespace os
{
namespace
{
class SystemFileDialogProvider final : public IFileDialogProvider
{
public:
  ~SystemFileDialogProvider() override { Cancel(); }

  void Start(const FileDialogRequest& request) override
  {
    Cancel();
    mStarted = true;
    const auto found = FindDialogTool(std::getenv("XDG_CURRENT_DESKTOP"), ProcessSearchPath());
    if (!found) return; // the next Poll answers with an empty name
    auto child = std::make_unique<ChildProcess>();
    if (child->Start(found->program, FileDialogArguments(found->tool, request), ChildOutput::kCapture))
      mChild = std::move(child);
  }

  std::optional<std::string> Poll() override
  {
    if (!mStarted || (mChild && !mChild->Poll())) return std::nullopt;
    std::string answer;
    // A cancelled dialog exits with 1; a status lost to another reaper leaves the output to decide.
    if (mChild && (mChild->End() == ChildEnd::kExitedZero || mChild->End() == ChildEnd::kStatusLost))
      answer = ChosenPathFromOutput(mChild->Output());
    mChild.reset();
    mStarted = false;
    return answer;
  }

  bool Running() const override { return mStarted; }

  bool ProgramAvailable() const override
  {
    return FindDialogTool(std::getenv("XDG_CURRENT_DESKTOP"), ProcessSearchPath()).has_value();
  }

  void Cancel() override
  {
    if (mChild) mChild->Terminate();
    mChild.reset();
    mStarted = false;
  }

private:
  std::unique_ptr<ChildProcess> mChild;
  bool mStarted = false;
};
} // namespace

std::unique_ptr<IFileDialogProvider> MakeSystemFileDialogProvider()
{
  return std::make_unique<SystemFileDialogProvider>();
}

std::string WithExtension(const std::string& path, const std::string& extension)
{
  const size_t slash = path.rfind('/');
  const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  if (nameStart == path.size() || extension.empty()) return path;
  const std::string suffix = "." + extension;
  const size_t nameLength = path.size() - nameStart;
  // The suffix alone (".kpf") is a hidden file's name, not a name with the extension.
  if (nameLength > suffix.size() && path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0) return path;
  return path + suffix;
}
} // namespace os
