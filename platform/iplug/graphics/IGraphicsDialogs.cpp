/*
 * Opens the editor's transient overlays and external helpers: popup menus, the value prompt,
 * message boxes, file dialogs and links. Each opener ends the hover and closes or cancels any
 * competing overlay before opening its own. A file dialog spans several calls: PromptForFile
 * starts it and stores a FileDialogState, then ServeFileDialog polls for the answer, appends a
 * missing extension and, for a save that now names an existing file, asks through a message box
 * before calling the completion. Links are filtered by scheme and by connectivity before the URL
 * opener receives them.
 */
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "platform/iplug/IPlugParameter.h"
#include "platform/iplug/graphics/FileDialogState.h"
#include "platform/iplug/graphics/IGraphics.h"
#include "platform/iplug/graphics/IMessageBoxControl.h"
#include "platform/iplug/graphics/IPopupMenuControl.h"
#include "platform/iplug/graphics/ITextEntryControl.h"
#include "platform/os/FileDialog.h"
#include "platform/os/UrlOpener.h"

// Menus, the value prompt, message boxes, file dialogs and links: all drawn inside the editor or
// run in another process, so nothing here blocks the UI thread.

namespace iplug::igraphics
{
// The value index is ignored. An empty menu opens nothing, and an open text entry is cancelled so
// that only one overlay is active at a time.
void IGraphics::CreatePopupMenu(IControl& caller, IPopupMenu& menu, const IRECT& bounds, int)
{
  AssertUIThread();
  if (menu.NItems() == 0) return;
  AttachPopupMenuControl();
  EndHover();
  if (TextEntryOpen()) mTextEntry->Cancel();
  mPopupMenu->Open(caller, menu, bounds);
}

void IGraphics::PromptUserInput(IControl& control, const IRECT& bounds, int valIdx)
{
  AssertUIThread();
  const IParam* param = control.GetParam(valIdx);
  // Nothing happens without a parameter or while any modal overlay is open.
  if (!param || ModalOpen()) return;
  if (param->Type() == IParam::kTypeEnum && param->NDisplayTexts() > 0)
  {
    // Enumerations: a menu of the display texts, the current one checked.
    mPromptMenu = std::make_unique<IPopupMenu>();
    for (int i = 0; i < param->NDisplayTexts(); ++i)
    {
      double value = 0.0;
      const char* text = param->GetDisplayText(i, &value);
      // An item is checked when its value is within 1e-9 of the parameter's current value.
      mPromptMenu->AddItem(text, std::fabs(value - param->Value()) < 1e-9 ? IPopupMenu::Item::kChecked : 0);
    }
    CreatePopupMenu(control, *mPromptMenu, control.GetRECT(), valIdx);
    return;
  }
  AttachTextEntryControl();
  EndHover();
  // Empty bounds give a 40x16 box centred in the control.
  const IRECT box = bounds.Empty() ? control.GetRECT().GetCentredInside(40.f, 16.f) : bounds;
  mTextEntry->Open(control, box, control.GetTextStyle(), param->GetDisplay(), control.GetTextEntryLength(), valIdx);
}

void IGraphics::ShowMessageBox(const char* text, const char* caption, EMsgBoxType type, MsgBoxCompletion completion)
{
  AssertUIThread();
  // A box that is already open is closed with a Cancel result before the new one opens.
  if (mMessageBox->IsOpen()) mMessageBox->Close(EMsgBoxResult::Cancel);
  EndHover();
  if (!IsPopupMenuCollapsed()) mPopupMenu->Dismiss();
  if (TextEntryOpen()) mTextEntry->Cancel();
  mMessageBox->Open(text, caption, type, std::move(completion));
}

void IGraphics::SetFileDialogProvider(std::unique_ptr<os::IFileDialogProvider> provider)
{
  // A running dialog is cancelled and its state dropped, so the old completion never runs once the
  // provider is replaced.
  if (mFileDialogs && mFileDialogs->Running()) mFileDialogs->Cancel();
  mFileDialog.reset();
  mFileDialogs = std::move(provider);
}

void IGraphics::SetUrlOpener(std::unique_ptr<os::IUrlOpener> opener) { mUrlOpener = std::move(opener); }

void IGraphics::SetConnectionProbe(std::unique_ptr<os::IConnectionProbe> probe) { mProbe = std::move(probe); }

void IGraphics::PromptForFile(const std::string& fileName, const std::string& folder, EFileAction action,
                              const char* extension, FileCompletion completion)
{
  AssertUIThread();
  if (FileDialogRunning()) return; // input is swallowed while one runs
  if (!mFileDialogs)
  {
    // Without a provider, the completion is called at once with an empty path and the folder
    // unchanged, as for a cancel.
    if (completion) completion("", folder);
    return;
  }
  if (!mFileDialogs->ProgramAvailable())
  {
    // As a cancelled dialog, and the user learns why nothing opened.
    if (completion) completion("", folder);
    ShowMessageBox("No file dialog program found: install zenity or kdialog", "File dialog", EMsgBoxType::OK);
    return;
  }
  EndHover();
  mFileDialog = std::make_unique<FileDialogState>();
  mFileDialog->completion = std::move(completion);
  mFileDialog->folder = folder;
  mFileDialog->extension = extension ? extension : "";
  mFileDialog->save = action == EFileAction::Save;
  mFileDialogs->Start({mFileDialog->save, folder, fileName, mFileDialog->extension});
}

void IGraphics::ServeFileDialog()
{
  if (!mFileDialog || !mFileDialogs) return;
  // Each call polls once; without an answer yet, the dialog stays pending until a later call.
  const std::optional<std::string> answer = mFileDialogs->Poll();
  if (!answer) return;
  // The state is moved out first, so FileDialogRunning is already false when the completion runs
  // and the completion can start another dialog.
  std::unique_ptr<FileDialogState> state = std::move(mFileDialog);
  std::string path = *answer;
  bool extensionAdded = false;
  if (!path.empty() && !state->extension.empty())
  {
    const std::string suffix = "." + state->extension;
    // A missing extension is appended: "take" with extension "wav" becomes "take.wav". An empty
    // answer, meaning cancel, is left empty.
    if (path.size() < suffix.size() || path.compare(path.size() - suffix.size(), suffix.size(), suffix) != 0)
    {
      path += suffix;
      extensionAdded = true;
    }
  }
  auto finish = [](FileDialogState& s, const std::string& chosen) {
    // Only a chosen file changes the folder, to that file's parent; a cancel keeps the previous
    // folder.
    if (!chosen.empty()) s.folder = std::filesystem::path(chosen).parent_path().string();
    if (s.completion) s.completion(chosen, s.folder);
  };
  std::error_code ec;
  // The error_code overload means a filesystem error counts as the file not existing.
  if (state->save && extensionAdded && std::filesystem::exists(path, ec))
  {
    // The tool asked about the name without the extension; ask about the file we will write.
    auto shared = std::shared_ptr<FileDialogState>(std::move(state));
    const std::string question =
      std::filesystem::path(path).filename().string() + " already exists.\nDo you want to replace it?";
    ShowMessageBox(question.c_str(), "Save", EMsgBoxType::OKCancel, [shared, path, finish](EMsgBoxResult r) {
      // Pressing Cancel reports an empty path, the same as cancelling the dialog.
      finish(*shared, r == EMsgBoxResult::OK ? path : std::string());
    });
    return;
  }
  finish(*state, path);
}

// Only the URL is used; the title and message arguments are ignored.
bool IGraphics::OpenURL(const char* url, const char*, const char*, const char*)
{
  AssertUIThread();
  if (!url || !mUrlOpener) return false;
  // The scheme is the text before the first colon, or the whole string when there is no colon,
  // lowercased so that "HTTPS:" matches. "mailto:x" is refused.
  std::string scheme(url, std::find(url, url + std::strlen(url), ':'));
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // Local files open on an offline machine too; web links need a connection.
  if (scheme != "file")
  {
    if (scheme != "http" && scheme != "https") return false;
    // A missing probe counts as offline.
    if (!mProbe || !mProbe->IsOnline()) return false;
  }
  return mUrlOpener->Open(url);
}

void IGraphics::UrlOpenerReap()
{
  // Does nothing when there is no opener.
  if (mUrlOpener) mUrlOpener->Reap();
}
} // namespace iplug::igraphics
