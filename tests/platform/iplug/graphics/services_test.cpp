/*
 * Tests the services the editor takes from the host: opening links, the modal message box, and
 * asynchronous file dialogs driven by answers queued on the host harness. A dialog answer is
 * delivered only by IdleTick, after the number of polls queued with it. Input to the editor is
 * swallowed while a dialog or a box is open. Prompt starts a dialog whose callback writes chosen,
 * folder and calls, so each case resets calls and reads the results after the ticks. Probe a sits
 * under the clicks, so an empty log shows that nothing reached it.
 */
#include <filesystem>
#include <fstream>

#include "EditorFixture.h"
#include "platform/iplug/graphics/IMessageBoxControl.h"
#include "tests/support/TempFolder.h"

namespace edtest
{
namespace
{
class ServicesTest : public EditorTest
{
protected:
  void SetUp() override
  {
    EditorTest::SetUp();
    Open([this](IGraphics& g) { a = Add(g, "a", IRECT(10, 10, 60, 60)); });
    log.clear();
  }
  bool OpenURL(const char* url)
  {
    bool opened = false;
    // The call runs on the UI side; its result comes out through the captured flag.
    UI([&] { opened = G().OpenURL(url); });
    return opened;
  }
  // Starts a dialog whose answer lands in chosen/folder/calls.
  void Prompt(EFileAction action, const std::string& start = "/start")
  {
    UI([&] {
      // The extension "kpf" is recorded in the request, and a save answer without it gets it
      // added.
      G().PromptForFile("", start, action, "kpf", [this](const std::string& file, const std::string& dir) {
        chosen = file;
        folder = dir;
        ++calls;
      });
    });
  }
  Probe* a = nullptr;
  std::string chosen, folder;
  int calls = 0;
};
} // namespace

TEST_F(ServicesTest, FileLinksAlwaysOpenWebLinksOnlyOnline)
{
  struct Case
  {
    const char* url;
    bool online;
    bool opened;
  };
  // file: links open whether or not the host is online. http and https, in either letter case,
  // open only when online. Other schemes and the empty string are refused.
  const Case cases[] = {
    {"file:///home/u/Ombrelnogpu%20manual.pdf", false, true},
    {"file:///home/u/", true, true},
    {"https://example.org/", true, true},
    {"https://example.org/", false, false},
    {"HTTP://example.org/", true, true},
    {"http://example.org/", false, false},
    {"mailto:someone@example.org", true, false},
    {"javascript:alert(1)", true, false},
    {"", true, false},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.url);
    host->Services().online = c.online;
    host->Services().openedUrls.clear();
    EXPECT_EQ(OpenURL(c.url), c.opened);
    // A refused link never reaches the host's list.
    EXPECT_EQ(host->Services().openedUrls.size(), c.opened ? 1u : 0u);
  }
}

TEST_F(ServicesTest, TheMessageBoxReturnsAtOnceAndIsModalToTheEditor)
{
  int closed = 0;
  EMsgBoxResult result = EMsgBoxResult::Cancel;
  UI([&] {
    G().ShowMessageBox("First line\nSecond line\n", "About", EMsgBoxType::OK, [&](EMsgBoxResult r) {
      ++closed;
      result = r;
    });
  });
  EXPECT_EQ(closed, 0); // the call returned with the box open
  ASSERT_TRUE(G().MessageBoxOpen());
  // The trailing newline adds no empty third line.
  EXPECT_EQ(G().GetMessageBoxControl()->Lines(), (std::vector<std::string>{"First line", "Second line"}));
  host->DrawFrame();
  const std::string path = RenderPath("services", "message-box.png");
  if (!path.empty()) host->WritePNG(path, 2.f);
  // Everything else is swallowed meanwhile.
  host->Click(20, 20);
  host->Wheel(20, 20, 1);
  host->Move(25, 25);
  // The click, the wheel and the move all fell inside a, yet its log is empty and the box stays
  // open.
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(G().MessageBoxOpen());
  const IRECT ok = G().GetMessageBoxControl()->ButtonRect(0);
  host->AdvanceTime(1.0);
  // Only the box's own OK button closes it, calling back once with OK.
  host->Click(ok.MW(), ok.MH());
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(result, EMsgBoxResult::OK);

  // Keys: Enter is OK, Escape cancels a box with two buttons.
  UI([&] { G().ShowMessageBox("Sure?", "Ask", EMsgBoxType::OKCancel, [&](EMsgBoxResult r) { result = r; }); });
  host->Key(EKey::Escape);
  EXPECT_EQ(result, EMsgBoxResult::Cancel);
  EXPECT_FALSE(G().MessageBoxOpen());
  UI([&] { G().ShowMessageBox("Sure?", "Ask", EMsgBoxType::OKCancel, [&](EMsgBoxResult r) { result = r; }); });
  host->Key(EKey::Enter);
  EXPECT_EQ(result, EMsgBoxResult::OK);
}

TEST_F(ServicesTest, FileDialogAnswersArriveAtAnIdleTickAndSwallowInputMeanwhile)
{
  struct Case
  {
    const char* what;
    EFileAction action;
    std::string answer;
    int afterPolls;
    std::string chosen;
    std::string folder;
  };
  // The first answer arrives at the first tick, the second after three polled ticks, and the
  // cancel after one. A save answer without an extension gets ".kpf". A cancel leaves the file
  // empty and the folder at the start folder.
  const Case cases[] = {
    {"open, at once", EFileAction::Open, "/a/b/Warm.kpf", 0, "/a/b/Warm.kpf", "/a/b"},
    {"save, later, extension added", EFileAction::Save, "/a/c/New", 3, "/a/c/New.kpf", "/a/c"},
    {"cancel keeps the folder", EFileAction::Open, "", 1, "", "/start"},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.what);
    calls = 0;
    host->Services().dialogAnswers.push_back({c.answer, c.afterPolls});
    Prompt(c.action);
    ASSERT_EQ(host->Services().dialogRequests.back().save, c.action == EFileAction::Save);
    EXPECT_EQ(host->Services().dialogRequests.back().startFolder, "/start");
    EXPECT_EQ(host->Services().dialogRequests.back().extension, "kpf");
    // Each tick before the answer is due leaves the callback uncalled, and the click in between
    // reaches no control.
    for (int i = 0; i < c.afterPolls; ++i)
    {
      host->IdleTick();
      host->Click(20, 20); // swallowed while the dialog runs
      EXPECT_EQ(calls, 0);
    }
    host->IdleTick();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(chosen, c.chosen);
    EXPECT_EQ(folder, c.folder);
    // After delivery the dialog no longer counts as running.
    EXPECT_FALSE(G().FileDialogRunning());
  }
  EXPECT_TRUE(log.empty());
}

TEST_F(ServicesTest, SavingOverAnExistingFileAsksFirst)
{
  testsupport::TempFolder dir;
  const std::string existing = dir.Path() + "/Old.kpf";
  // Creates Old.kpf, so that the save answer "Old", once the extension is added, names an existing
  // file.
  std::ofstream(existing) << "x";
  for (bool confirm : {true, false})
  {
    calls = 0;
    host->Services().dialogAnswers.push_back({dir.Path() + "/Old", 0});
    Prompt(EFileAction::Save);
    // The tick hands over the answer, but the callback waits until the overwrite question in a
    // message box is answered.
    host->IdleTick();
    EXPECT_EQ(calls, 0);
    ASSERT_TRUE(G().MessageBoxOpen());
    host->Key(confirm ? EKey::Enter : EKey::Escape);
    EXPECT_EQ(calls, 1);
    // Confirming passes the full existing path; refusing still calls back once, with an empty
    // file.
    EXPECT_EQ(chosen, confirm ? existing : "");
  }
}

TEST_F(ServicesTest, ClosingTheEditorMidDialogEndsItAndDropsTheAnswer)
{
  Prompt(EFileAction::Open);
  EXPECT_TRUE(host->Services().dialogRunning);
  // Closing the editor cancels the running dialog with the host, once.
  host->CloseEditor();
  EXPECT_FALSE(host->Services().dialogRunning);
  EXPECT_EQ(host->Services().dialogsCancelled, 1);
  host->Services().dialogAnswers.push_back({"/late/answer.kpf", 0});
  host->IdleTick();
  // An answer queued after closing is dropped, so the callback never runs.
  EXPECT_EQ(calls, 0);
}
} // namespace edtest
