#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "EditorFixture.h"
#include "tests/support/DataHome.h"
#include "tests/support/LatencyBounds.h"

namespace editortest
{
namespace
{
namespace fs = std::filesystem;

// Where the preset menu's rows are at scale 1: the main panel opens below the control (x 120 to
// 316, first row at y 29), rows 25 high, separators 7; a submenu's first row is level with the
// row that opened it. x 360 lies inside both the factory and the user submenu.
constexpr int kNameX = 214, kNameY = 16, kNextArrowX = 345, kArrowY = 16;
constexpr int kMenuX = 150, kSubmenuX = 360;
// The Clip Ceiling knob's centre and the corner resizer's grip at scale 1.
constexpr int kKnobX = 268, kKnobY = 290, kGripX = 460, kGripY = 442;
enum MainItem { kLoadItem = 2, kResetItem = 3, kFactoryItem = 8, kUserItem = 10 };
int MainRowTop(int item)
{
  int top = 29;
  for (int i = 0; i < item; ++i) top += (i == 1 || i == 4 || i == 7 || i == 9) ? 7 : 25;
  return top;
}
int MainRowY(int item) { return MainRowTop(item) + 12; }
int SubRowY(int parentItem, int item) { return MainRowTop(parentItem) - 1 + 25 * item + 12; }

// The state every recall starts from: Clip on at -26 dB, PEAK meters, Mix 74.
const std::vector<std::pair<int, float>> kEdited = {{4, 1.f}, {5, 34.f / 60.f}, {7, 0.f}, {29, 0.74f}};

// A preset file holding only the given parameters (name, value).
void WritePresetFile(const fs::path& path, const std::string& presetName,
                     const std::vector<std::pair<std::string, double>>& params)
{
  std::ofstream out(path);
  out << "<?xml version=\"1.0\" ?>\n<PresetXMLTree version=\"1\">\n"
      << "    <PluginVendor>Kestrune</PluginVendor>\n    <PluginName>Ombrelnogpu</PluginName>\n"
      << "    <PluginVersion>v1.3.7</PluginVersion>\n    <Preset name=\"" << presetName << "\">\n"
      << "        <Parameter>\n";
  for (const auto& [name, value] : params)
    out << "            <Param name=\"" << name << "\" val=\"" << value << "\" />\n";
  out << "        </Parameter>\n    </Preset>\n</PresetXMLTree>\n";
}

// A stand-in file dialog program that answers with one path.
class ScopedDialogAnswer
{
public:
  explicit ScopedDialogAnswer(const std::string& answer)
  {
    const fs::path program = mBin.Path() + "/zenity";
    std::ofstream(program) << "#!/bin/sh\necho '" << answer << "'\n";
    fs::permissions(program, fs::perms::owner_all);
    mOldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    if (const char* desktop = std::getenv("XDG_CURRENT_DESKTOP")) mOldDesktop = desktop;
    ::setenv("PATH", (mBin.Path() + ":" + mOldPath).c_str(), 1);
    ::unsetenv("XDG_CURRENT_DESKTOP");
  }
  ~ScopedDialogAnswer()
  {
    ::setenv("PATH", mOldPath.c_str(), 1);
    if (mOldDesktop) ::setenv("XDG_CURRENT_DESKTOP", mOldDesktop->c_str(), 1);
  }

private:
  testsupport::TempFolder mBin;
  std::string mOldPath;
  std::optional<std::string> mOldDesktop;
};

class EditorRecallTest : public EditorTest
{
public:
  void Click(int x, int y)
  {
    client.MovePointer(x, y);
    host->session->Wait(60);
    client.Button(1, true);
    host->session->Wait(40);
    client.Button(1, false);
    host->session->Wait(100);
  }
  void NextByArrow() { Click(kNextArrowX, kArrowY); }
  // One notch of the mouse wheel over the Clip Ceiling knob: an edit from begin to end.
  void WheelKnob()
  {
    client.MovePointer(kKnobX, kKnobY);
    host->session->Wait(60);
    client.Click(4);
    host->session->Wait(100);
  }
  // The corner resizer dragged outwards: GUI Scale follows, then the host is asked to size its
  // window.
  void DragCorner()
  {
    client.MovePointer(kGripX, kGripY);
    host->session->Wait(60);
    client.Button(1, true);
    host->session->Wait(40);
    for (int step = 0; step < 4; ++step)
    {
      client.MovePointerBy(40, 40);
      host->session->Wait(60);
    }
    client.Button(1, false);
    host->session->Wait(100);
  }
  void OpenMenu() { Click(kNameX, kNameY); }
  void PickMain(int item)
  {
    OpenMenu();
    Click(kMenuX, MainRowY(item));
  }
  void PickSub(int parentItem, int item)
  {
    OpenMenu();
    client.MovePointer(kMenuX, MainRowY(parentItem));
    host->session->Wait(100);
    Click(kSubmenuX, SubRowY(parentItem, item));
  }

  // A fresh instance in the edited state with its editor open and the log cleared.
  void Start(Vst2EditorSession::Options options = {})
  {
    host = MakeHost(options);
    ASSERT_TRUE(host);
    for (const auto& [idx, value] : kEdited) host->plug->SetParameter(idx, value);
    ASSERT_TRUE(host->session->Open());
    host->session->Wait(150);
    host->plug->ClearLog();
  }

  testsupport::ScopedDataHome home;
  std::unique_ptr<EditorHost> host;
};

struct Told
{
  int index;
  float value;
  bool operator==(const Told&) const = default;
};

std::vector<Told> Automations(const vst2host::HostLog& log)
{
  std::vector<Told> out;
  for (const auto& a : log.automations) out.push_back({a.index, a.value});
  return out;
}

// Each parameter the recall changed, in index order, with the value the plug-in now reports.
std::vector<Told> Changes(const std::vector<float>& before, const std::vector<float>& after)
{
  std::vector<Told> out;
  for (size_t i = 0; i < before.size() && i < after.size(); ++i)
    if (before[i] != after[i]) out.push_back({static_cast<int>(i), after[i]});
  return out;
}

std::vector<int> Indices(const std::vector<Told>& told)
{
  std::vector<int> out;
  for (const auto& t : told) out.push_back(t.index);
  return out;
}

// A recall made in the editor tells the host each changed parameter once, with its new value
// and without an edit gesture, and then asks it to update its display. The indices pin what
// each recall changes from the edited state (what it leaves alone gets no call).
TEST_F(EditorRecallTest, ARecallInTheEditorTellsTheHostEachChangedValue)
{
  struct Case
  {
    const char* name;
    std::function<void(EditorRecallTest&)> recall;
    std::vector<int> changed;
    const char* program;
  };
  const std::vector<Case> cases = {
    {"Reset to default", [](EditorRecallTest& t) { t.PickMain(kResetItem); }, {4, 5, 7, 29}, "Init"},
    // Fuzzy keeps Clip on; the meters and Mix are no preset parameters.
    {"factory preset from the menu", [](EditorRecallTest& t) { t.PickSub(kFactoryItem, 5); },
     {5, 15, 17, 18, 19, 20, 21}, "Fuzzy"},
    // Light: Clip back to its default, saturation on, one stage as before.
    {"next factory preset by the arrow", [](EditorRecallTest& t) { t.Click(kNextArrowX, kArrowY); },
     {4, 5, 15, 19, 20}, "Light"},
    // The file's Mix is no preset parameter and stays.
    {"user preset",
     [](EditorRecallTest& t) {
       WritePresetFile(fs::path(t.home.DataFolder()) / "mine.kpf", "Mine",
                       {{"Saturation Mode", 1}, {"Saturation Stages", 3}, {"Mix", 50}});
       t.PickSub(kUserItem, 0);
     },
     {4, 5, 17, 18}, "Mine"},
    // A file is loaded whole, its preset parameters from their defaults: Clip stays on, the
    // ceiling the file leaves out returns to its default.
    {"Load preset ...",
     [](EditorRecallTest& t) {
       const fs::path file = fs::path(t.home.DataFolder()) / "loaded.kpf";
       WritePresetFile(file, "Loaded", {{"Clip Off/On", 1}, {"Input Trim", 6}, {"Mix", 50}});
       ScopedDialogAnswer answer(file.string());
       t.PickMain(kLoadItem);
       t.host->session->Wait(400);
     },
     {5, 23, 29}, "Loaded"},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    fs::create_directories(home.DataFolder());
    Start();
    const std::vector<float> before = host->plug->AllParameters();
    c.recall(*this);
    const std::vector<float> after = host->plug->AllParameters();
    const vst2host::HostLog log = host->plug->Log();

    EXPECT_EQ(host->plug->ProgramName(), c.program) << "the recall did not happen";
    const std::vector<Told> changes = Changes(before, after);
    EXPECT_EQ(Indices(changes), c.changed);
    EXPECT_EQ(Automations(log), changes);
    EXPECT_TRUE(log.editOrder.empty()) << "no edit gesture";
    EXPECT_EQ(log.updateDisplays, 1);
    // The values first, then the display update.
    size_t lastAutomate = 0, update = 0;
    for (size_t i = 0; i < log.opcodes.size(); ++i)
    {
      if (log.opcodes[i] == vst2::kHostOpAutomate) lastAutomate = i;
      if (log.opcodes[i] == vst2::kHostOpUpdateDisplay) update = i;
    }
    EXPECT_LT(lastAutomate, update);

    host->session->Close();
    host.reset();
    fs::remove_all(home.DataFolder());
  }
}

// A host may close the editor, or the plug-in, or open the editor again (in the same parent or a
// new one), from inside any call the editor makes: its own event loop running inside the
// callback, a window it closes or reopens on a display update. The editor and its controls stay
// until the editor's own call (the host's editor-idle, or the layer's stand-in pump) has
// returned, then close, and the editor last asked for opens; a recall tells the host nothing
// more meanwhile, and a closed plug-in makes no call at all, whatever the editor was doing.
TEST_F(EditorRecallTest, AHostClosingTheEditorOrThePlugInInsideAnEditorsCallHearsNothingMore)
{
  enum Request
  {
    kEditorClose,
    kClose,
    kOpen,            // in the parent the editor is in
    kOpenNewParent,   // in a window the host made for it
  };
  struct Case
  {
    const char* name;
    int32_t in;                      // the editor's call the host acts from
    std::vector<Request> requests;   // what it asks for there, in order
    // What the user does in the editor; rows that keep the plug-in open are recalls.
    void (EditorRecallTest::*gesture)() = &EditorRecallTest::NextByArrow;
  };
  const Case cases[] = {
    {"editor close in the first automate", vst2::kHostOpAutomate, {kEditorClose}},
    {"editor close in the display update", vst2::kHostOpUpdateDisplay, {kEditorClose}},
    {"close in the first automate", vst2::kHostOpAutomate, {kClose}},
    {"close in the display update", vst2::kHostOpUpdateDisplay, {kClose}},
    {"open in the first automate", vst2::kHostOpAutomate, {kOpen}},
    {"open in the display update", vst2::kHostOpUpdateDisplay, {kOpen}},
    {"editor close then open in the first automate", vst2::kHostOpAutomate, {kEditorClose, kOpen}},
    {"open into a new parent in the first automate", vst2::kHostOpAutomate, {kOpenNewParent}},
    {"open then editor close in the display update", vst2::kHostOpUpdateDisplay, {kOpen, kEditorClose}},
    {"open then close in the first automate", vst2::kHostOpAutomate, {kOpen, kClose}},
    {"close in the wheel's begin edit", vst2::kHostOpBeginEdit, {kClose}, &EditorRecallTest::WheelKnob},
    {"close in the wheel's automate", vst2::kHostOpAutomate, {kClose}, &EditorRecallTest::WheelKnob},
    {"open then close in the wheel's begin edit", vst2::kHostOpBeginEdit, {kOpen, kClose},
     &EditorRecallTest::WheelKnob},
    {"close in GUI Scale's automate from the corner drag", vst2::kHostOpAutomate, {kClose},
     &EditorRecallTest::DragCorner},
  };
  for (const Case& c : cases)
    for (const bool hostIdles : {true, false})
    {
      SCOPED_TRACE(std::string(c.name) + (hostIdles ? ", editor-idle pumps" : ", the stand-in pumps"));
      const bool plugIn = std::find(c.requests.begin(), c.requests.end(), kClose) != c.requests.end();
      const bool endsOpen = !plugIn && c.requests.back() != kEditorClose;
      const bool moves = std::find(c.requests.begin(), c.requests.end(), kOpenNewParent) != c.requests.end();
      Start({.idle = hostIdles});
      const unsigned long parent = host->session->Parent();
      // Made here, under the editor's parent so the clicks still reach the editor: the test's X
      // connection serves one thread at a time.
      const unsigned long newParent = moves ? client.CreateParent(host->session->Width(), host->session->Height()) : 0;
      if (moves) client.SetMapped(parent, true);
      const unsigned long lastParent = moves ? newParent : parent;
      vst2host::Vst2Instance* plug = host->plug.get();
      // The log's length when the host's call came, and once its requests returned.
      std::atomic<size_t> atCall{0}, afterClose{0};
      std::atomic<int> openResults{0}, opensAnswered1{0};
      // On a loaded machine the stand-in may take the click although the host idles; this test
      // host would then go on calling into a plug-in it closed on another thread, so it does not.
      const std::thread::id hostThread = std::this_thread::get_id();
      std::atomic<bool> tookOver{false};
      plug->OnNextCall(c.in, [&, plug] {
        if (plugIn && hostIdles && std::this_thread::get_id() != hostThread)
        {
          tookOver.store(true);
          return;
        }
        atCall.store(plug->Log().opcodes.size());
        for (const Request r : c.requests)
          if (r == kClose)
            plug->Close();
          else if (r == kEditorClose)
            plug->Dispatch(vst2::kEffEditClose);
          else
          {
            const unsigned long to = r == kOpenNewParent ? newParent : parent;
            ++openResults;
            if (plug->Dispatch(vst2::kEffEditOpen, 0, 0, reinterpret_cast<void*>(static_cast<uintptr_t>(to))) == 1)
              ++opensAnswered1;
          }
        afterClose.store(plug->Log().opcodes.size());
      });
      (this->*c.gesture)();
      const auto start = std::chrono::steady_clock::now();
      while (!tookOver.load() && afterClose.load() == 0 &&
             std::chrono::steady_clock::now() - start < testsupport::kHangDeadline)
        host->session->Wait(20);
      // A request that takes the editor lock returns once the call that made the callback, and
      // what it held up, are over (on the timer's thread for the stand-in).
      if (afterClose.load() != 0 && !plugIn) plug->Dispatch(vst2::kEffEditKeyUp);
      auto settled = [&] {
        if (!endsOpen) return client.Children(parent).empty();
        return client.Children(lastParent).size() == 1 && (!moves || client.Children(parent).empty());
      };
      while (afterClose.load() != 0 && !settled() &&
             std::chrono::steady_clock::now() - start < testsupport::kHangDeadline)
        host->session->Wait(20);
      if (tookOver.load())
      {
        std::printf("%s, editor-idle pumps: not checked, the stand-in took the click\n", c.name);
        host->session->Close();
        host.reset();
        if (newParent) client.DestroyWindow(newParent);
        continue;
      }
      ASSERT_NE(afterClose.load(), 0u) << "the host's call never came";
      EXPECT_EQ(opensAnswered1.load(), openResults.load()) << "an editor open did not answer 1";
      if (endsOpen)
      {
        EXPECT_EQ(client.Children(lastParent).size(), 1u) << "not one editor in the last parent";
        if (moves)
        {
          EXPECT_TRUE(client.Children(parent).empty()) << "an editor stayed in the old parent";
        }
      }
      else
        EXPECT_TRUE(client.Children(parent).empty()) << "the editor did not close";

      const vst2host::HostLog log = plug->Log();
      EXPECT_EQ(log.opcodes.at(atCall.load() - 1), c.in);
      EXPECT_EQ(afterClose.load(), atCall.load()) << "calls made by the requests themselves";
      const std::vector<int32_t> later(log.opcodes.begin() + static_cast<std::ptrdiff_t>(afterClose.load()),
                                       log.opcodes.end());
      if (plugIn)
        EXPECT_TRUE(later.empty()) << later.size() << " calls after the close, the first " << later.front();
      else
      {
        for (const int32_t opcode : later)
          EXPECT_TRUE(opcode != vst2::kHostOpAutomate && opcode != vst2::kHostOpUpdateDisplay) << opcode;
        // The plug-in lives on: the recall happened, and the editor now open (reopened by the
        // host, or here) tells its recalls: a reset from Light changes the saturation's values.
        EXPECT_EQ(plug->ProgramName(), "Light");
        if (!endsOpen)
        {
          host->session->Close();
          ASSERT_TRUE(host->session->Open());
        }
        if (moves) client.SetMapped(newParent, true);
        plug->ClearLog();
        PickMain(kResetItem);
        const auto again = std::chrono::steady_clock::now();
        while (plug->Log().updateDisplays == 0 &&
               std::chrono::steady_clock::now() - again < testsupport::kHangDeadline)
          host->session->Wait(20);
        const vst2host::HostLog next = plug->Log();
        EXPECT_FALSE(next.automations.empty());
        EXPECT_EQ(next.updateDisplays, 1);
      }
      host->session->Close();
      host.reset();
      if (newParent) client.DestroyWindow(newParent);
    }
}

// A host may pass a parent nothing can be drawn into (an InputOnly window), or one it already
// destroyed. The open answers 0 and, as any open, closes the editor that was open; no X error of
// the editor reaches the host, whose handler here is Xlib's default one, which exits the process.
// Outside any callback, and inside a recall's, called from the host's editor-idle or from the
// layer's stand-in pump.
TEST_F(EditorRecallTest, AParentTheEditorCannotOpenInFailsTheOpenAndTheHostLives)
{
  // Each case in a process of its own, with its own X server: the test program run again, which
  // the kernel cannot do for a program only the build's emulator runs.
  if (!std::string(OMB_TOOL_EMULATOR).empty())
    GTEST_SKIP() << "the death test's child cannot be run under the emulator";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct Case
  {
    const char* name;
    int32_t in;   // the recall's call the host opens from; 0: no recall, no callback
    bool hostIdles;
    bool destroyed;   // else InputOnly
  };
  const Case cases[] = {
    {"outside a callback", 0, true, false},
    {"in the first automate, editor-idle pumps", vst2::kHostOpAutomate, true, false},
    {"in the first automate, the stand-in pumps", vst2::kHostOpAutomate, false, false},
    {"in the display update, editor-idle pumps", vst2::kHostOpUpdateDisplay, true, false},
    {"in the display update, the stand-in pumps", vst2::kHostOpUpdateDisplay, false, false},
    {"a destroyed window, in the display update", vst2::kHostOpUpdateDisplay, true, true},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    // Ends its process: the exit status is the verdict.
    auto hostRun = [&] {
      iplug::igraphics::x11::testing::UseDefaultXErrorHandler();
      Start({.idle = c.hostIdles});
      if (!host) std::exit(3);
      const unsigned long parent = host->session->Parent();
      // Beside the editor, so the clicks still reach it.
      const unsigned long bad =
        c.destroyed ? client.CreateParent(200, 100, 1000, 0) : client.CreateInputOnlyParent(200, 100, 1000, 0);
      if (c.destroyed) client.DestroyWindow(bad);
      vst2host::Vst2Instance* plug = host->plug.get();
      std::atomic<intptr_t> answer{-1};
      auto open = [&answer, plug, bad] {
        answer.store(plug->Dispatch(vst2::kEffEditOpen, 0, 0, reinterpret_cast<void*>(static_cast<uintptr_t>(bad))));
      };
      if (c.in)
      {
        plug->OnNextCall(c.in, open);
        Click(kNextArrowX, kArrowY);
      }
      else
        open();
      const auto start = std::chrono::steady_clock::now();
      while ((answer.load() == -1 || !client.Children(parent).empty()) &&
             std::chrono::steady_clock::now() - start < testsupport::kHangDeadline)
        host->session->Wait(20);
      // What is wrong goes to standard error, which the death test shows; assertions of the
      // child process are not reported.
      std::string wrong;
      if (answer.load() != 0) wrong += "the open answered " + std::to_string(answer.load()) + "\n";
      if (!c.destroyed && !client.Children(bad).empty()) wrong += "a window in the InputOnly parent\n";
      if (!client.Children(parent).empty()) wrong += "the editor open before stayed\n";
      // The plug-in lives on and opens its editor where it can.
      host->session->Close();
      if (!host->session->Open()) wrong += "no editor opens afterwards\n";
      host->session->Close();
      host.reset();
      if (!c.destroyed) client.DestroyWindow(bad);
      std::fputs(wrong.c_str(), stderr);
      std::exit(wrong.empty() ? 0 : 2);
    };
    EXPECT_EXIT(hostRun(), ::testing::ExitedWithCode(0), "");
  }
}

// Restores the host starts itself bring it nothing new: it knows the values it restored.
TEST_F(EditorRecallTest, AHostStartedRestoreTellsTheHostNoValue)
{
  std::vector<uint8_t> programChunk, bankChunk;
  {
    auto fresh = vst2host::Vst2Instance::Create(*library);
    fresh->Open();
    programChunk = fresh->GetChunk(true);
    bankChunk = fresh->GetChunk(false);
    fresh->Close();
  }
  struct Case
  {
    const char* name;
    std::function<void(vst2host::Vst2Instance&)> restore;
    bool changes;
  };
  const std::vector<Case> cases = {
    {"program chunk", [&](vst2host::Vst2Instance& p) { EXPECT_TRUE(p.SetChunk(true, programChunk)); }, true},
    {"bank chunk", [&](vst2host::Vst2Instance& p) { EXPECT_TRUE(p.SetChunk(false, bankChunk)); }, true},
    {"program", [](vst2host::Vst2Instance& p) { p.Dispatch(vst2::kEffSetProgram, 0, 0); }, false},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    Start();
    const std::vector<float> before = host->plug->AllParameters();
    c.restore(*host->plug);
    host->session->Wait(150);
    EXPECT_EQ(!Changes(before, host->plug->AllParameters()).empty(), c.changes);
    const vst2host::HostLog log = host->plug->Log();
    EXPECT_TRUE(log.automations.empty());
    EXPECT_TRUE(log.editOrder.empty());
    host->session->Close();
    host.reset();
  }
}
} // namespace
} // namespace editortest
