/*
 * Test doubles for the editor's OS services: a URL opener, a connection probe and a file dialog.
 * Each one holds a shared EditorServiceScript. They read the harness's scripted answers from it
 * and write what the editor asked for back into it. Because the script is shared, the harness can
 * change an answer, or read a record, while the editor still owns these objects.
 */
#include "platform/iplug/testing/EditorTestServices.h"

namespace iplug::testing
{
namespace
{
class RecordingUrlOpener : public os::IUrlOpener
{
public:
  explicit RecordingUrlOpener(std::shared_ptr<EditorServiceScript> s) : mScript(std::move(s)) {}
  // Records each URL and always reports success; no browser is started.
  bool Open(const std::string& url) override
  {
    mScript->openedUrls.push_back(url);
    return true;
  }
  void Reap() override {}

private:
  std::shared_ptr<EditorServiceScript> mScript;
};

class ScriptedProbe : public os::IConnectionProbe
{
public:
  explicit ScriptedProbe(std::shared_ptr<EditorServiceScript> s) : mScript(std::move(s)) {}
  // Reads the flag on every call, so a change the harness makes takes effect at once.
  bool IsOnline() override { return mScript->online; }

private:
  std::shared_ptr<EditorServiceScript> mScript;
};

class ScriptedFileDialog : public os::IFileDialogProvider
{
public:
  explicit ScriptedFileDialog(std::shared_ptr<EditorServiceScript> s) : mScript(std::move(s)) {}
  // Cancels a dialog still running when the editor goes, so dialogsCancelled counts it.
  ~ScriptedFileDialog() override
  {
    if (mScript->dialogRunning) Cancel();
  }
  void Start(const os::FileDialogRequest& request) override
  {
    mScript->dialogRequests.push_back(request);
    mScript->dialogRunning = true;
    // Each new dialog starts counting idle polls from zero.
    mPolls = 0;
  }
  std::optional<std::string> Poll() override
  {
    if (!mScript->dialogRunning) return std::nullopt;
    if (mScript->dialogAnswers.empty()) return std::nullopt; // the user is still browsing
    const EditorServiceScript::DialogAnswer answer = mScript->dialogAnswers.front();
    // With afterPolls = 2, the first two polls return nothing, the third returns the answer. An
    // empty path is passed through as the user's cancel.
    if (mPolls++ < answer.afterPolls) return std::nullopt;
    mScript->dialogAnswers.erase(mScript->dialogAnswers.begin());
    mScript->dialogRunning = false;
    return answer.path;
  }
  bool Running() const override { return mScript->dialogRunning; }
  bool ProgramAvailable() const override { return mScript->dialogProgram; }
  void Cancel() override
  {
    mScript->dialogRunning = false;
    // Every call counts, including the one from the destructor.
    ++mScript->dialogsCancelled;
  }

private:
  std::shared_ptr<EditorServiceScript> mScript;
  int mPolls = 0;
};
} // namespace

std::unique_ptr<os::IUrlOpener> MakeRecordingUrlOpener(std::shared_ptr<EditorServiceScript> script)
{
  return std::make_unique<RecordingUrlOpener>(std::move(script));
}

std::unique_ptr<os::IConnectionProbe> MakeScriptedProbe(std::shared_ptr<EditorServiceScript> script)
{
  return std::make_unique<ScriptedProbe>(std::move(script));
}

std::unique_ptr<os::IFileDialogProvider> MakeScriptedFileDialog(std::shared_ptr<EditorServiceScript> script)
{
  return std::make_unique<ScriptedFileDialog>(std::move(script));
}
} // namespace iplug::testing
