/*
 * Tests the editor's preset menu: the main panel with factory and user submenus, rescanned at each
 * opening, and recalls from factory, user and default presets. It also covers the previous and
 * next arrows, and load and save through a host dialog whose answers the host's services queue.
 * Further tests check the message box for a missing dialog program and for saves that fail, and
 * panel placement and renders at several scales. The PresetMenu fixture gives each test a fresh
 * data folder and a session, and writes preset files with the plug-in's own saver. It snapshots
 * both the user-visible preset state and every file on disk, so a failed action can be shown to
 * change nothing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "EditorFixture.h"
#include "PanelProbe.h"
#include "editor/IBPresetMenuKS.h"
#include "platform/iplug/graphics/IMessageBoxControl.h"
#include "platform/iplug/graphics/IPopupMenuControl.h"
#include "tests/platform/os/AsUser.h"
#include "tests/support/DataHome.h"
#include "tests/support/TempFolder.h"

using namespace iplug::igraphics;
namespace fs = std::filesystem;

namespace
{
// Every entry under root with its permissions and, for a file, its contents: a change or a
// leftover shows as a difference.
std::vector<std::string> DiskState(const std::string& root)
{
  std::vector<std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(root))
  {
    // Paths are relative to root so two snapshots compare; symlink_status gives a link's own
    // permissions, not its target's.
    std::string line = fs::relative(e.path(), root).string() + " " +
                       std::to_string(static_cast<unsigned>(e.symlink_status().permissions()));
    // File contents are appended, so a rewritten file differs even at the same size and mode.
    if (e.is_regular_file()) line += " " + testsupport::ReadFile(e.path().string());
    if (e.is_directory()) line += " folder";
    out.push_back(line);
  }
  // Directory iteration order is unspecified, so the lines are sorted before any comparison.
  std::sort(out.begin(), out.end());
  return out;
}

std::string Joined(const std::vector<std::string>& lines)
{
  std::string out;
  // No separator before the first line, e.g. {"a", "b"} gives "a | b".
  for (const std::string& l : lines) out += (out.empty() ? "" : " | ") + l;
  return out;
}

// Click points on the editor: the preset name, and the previous and next arrows on the same row.
constexpr float kNameX = 214, kNameY = 16, kPrevX = 322, kNextX = 345, kArrowY = 16;
// Eleven factory presets in menu order; the arrows step through positions 0 to 10 of this list.
const std::vector<std::string> kFactory = {"Init",  "Light",       "Medium", "Warm",           "Crazy", "Fuzzy",
                                           "Hit the ceiling", "Transformey", "Tubey", "Unstable Drive", "HEAT"};
// Empty strings are separators, as the first test checks row by row.
const std::vector<std::string> kMainNoUsers = {">> Preset menu <<", "", "Load preset ...", "Reset to default", "",
                                               "Save preset ...", "Save as default", "", "Factory"};
// Rows of the main panel; kUserItem is 10 because a separator at 9 and the User row follow Factory
// once user presets exist.
enum { kLoad = 2, kReset = 3, kSave = 5, kSaveDefault = 6, kFactoryItem = 8, kUserItem = 10 };

// The editor open on a plug-in whose data folder is a fresh temporary one.
class PresetMenu : public ::testing::Test
{
public:
  void SetUp() override { Start(); }

  void Start()
  {
    // The data folder exists before the session starts.
    fs::create_directories(home.DataFolder());
    s = std::make_unique<EditorSession>();
  }
  // A new session on an emptied data folder, the old one closed first.
  void StartAfresh()
  {
    // The old session is destroyed before its folder is removed and a new session starts.
    s.reset();
    fs::remove_all(Folder());
    Start();
  }

  // Found by its tag on each call, so it follows whichever session s holds.
  IBPresetMenuKS& Control() { return *dynamic_cast<IBPresetMenuKS*>(s->UI().GetControlWithTag(kPresetMenuTag)); }
  std::string Folder() const { return home.DataFolder(); }

  // A preset file holding the plug-in's current values under name.
  void WritePreset(const std::string& file, const std::string& name, const char* pluginName = nullptr)
  {
    const std::string path = Folder() + "/" + file;
    // A failed ASSERT_TRUE in a void helper returns from the helper only; the test goes on.
    ASSERT_TRUE(s->Plugin().SavePresetXML(s->Plugin(), path, name));
    if (!pluginName) return;
    std::ifstream in(path);
    std::string xml((std::istreambuf_iterator<char>(in)), {});
    const std::string own = "Ombrelnogpu</PluginName>";
    // Rewrites the first plug-in name tag so the file reads as another plug-in's; the tag must be
    // present, because npos from find would make replace throw std::out_of_range.
    xml.replace(xml.find(own), own.size(), std::string(pluginName) + "</PluginName>");
    std::ofstream(path) << xml;
  }

  std::vector<std::string> Texts(int level)
  {
    std::vector<std::string> texts;
    const IPopupMenu* menu = s->UI().GetPopupMenuControl()->GetMenu(level);
    for (int i = 0; menu && i < menu->NItems(); ++i) texts.push_back(menu->GetItemText(i));
    return texts;
  }

  void OpenMenu() { s->Host().Click(kNameX, kNameY); }
  // Opens the menu and picks item (of the submenu behind it when sub >= 0).
  void Pick(int item, int sub = -1)
  {
    OpenMenu();
    IPopupMenuControl& menu = *s->UI().GetPopupMenuControl();
    IRECT r = menu.ItemRect(0, item);
    // Hovering the row opens its submenu as panel 1 before row sub of it is clicked.
    if (sub >= 0)
    {
      s->Host().Move(r.MW(), r.MH());
      r = menu.ItemRect(1, sub);
    }
    s->Host().Click(r.MW(), r.MH());
  }
  std::string Shown() { return s->Plugin().GetPresetName(s->Plugin().GetCurrentPresetIdx()); }

  // What the user sees of the plug-in's presets: every parameter, the preset shown, where the
  // arrows step from, and the user list as the next opening of the menu finds it.
  struct PluginState
  {
    std::vector<double> params;
    std::string shown;
    int pos = 0;
    std::vector<std::string> users;
    bool operator==(const PluginState&) const = default;
  };
  PluginState State()
  {
    PluginState st;
    for (int i = 0; i < kNumParams; ++i) st.params.push_back(s->Plugin().GetParam(i)->Value());
    st.shown = Shown();
    st.pos = Control().GetPresetPos();
    // Rescans before reading, so users is the list the next opening of the menu would show.
    s->Plugin().RescanUserPresets();
    for (const auto& r : s->Plugin().mPresetLibrary.mUserPresets) st.users.push_back(r->mName);
    return st;
  }

  testsupport::ScopedDataHome home;
  std::unique_ptr<EditorSession> s;
};

TEST_F(PresetMenu, ListsFactoryAndUserPresetsRescannedAtEachOpening)
{
  OpenMenu();
  EXPECT_EQ(Texts(0), kMainNoUsers);
  // Each opening sends one rescan action from the UI.
  EXPECT_EQ(s->Plugin().UIReports(kAct_presetrescan).size(), 1u);
  const IPopupMenu* main = s->UI().GetPopupMenuControl()->GetMenu(0);
  for (int i = 0; i < main->NItems(); ++i)
  {
    EXPECT_FALSE(main->GetItem(i)->GetChecked());
    EXPECT_TRUE(main->GetItem(i)->GetEnabled());
    EXPECT_EQ(main->GetItem(i)->GetIsSeparator(), kMainNoUsers[static_cast<size_t>(i)].empty());
  }
  // Escape closes the menu before the files are added.
  s->Host().Key(EKey::Escape);

  // Files added while the editor is open appear at the next opening; another vendor's is left out.
  WritePreset("A.kpf", "Crème brûlée chaude!");
  WritePreset("b.kpf", "Bass bus glue, take 12 (final)");
  WritePreset("c.kpf", "Other vendor", "SomeoneElse");
  WritePreset("old.kpf", "Warm 2");
  OpenMenu();
  std::vector<std::string> withUsers = kMainNoUsers;
  // A separator and the User row appear once user presets exist.
  withUsers.insert(withUsers.end(), {"", "User"});
  EXPECT_EQ(Texts(0), withUsers);
  IRECT r = s->UI().GetPopupMenuControl()->ItemRect(0, kUserItem);
  s->Host().Move(r.MW(), r.MH());
  // Stored names are listed, not file names: old.kpf shows as Warm 2, and c.kpf with the other
  // plug-in name is absent.
  EXPECT_EQ(Texts(1), (std::vector<std::string>{"Crème brûlée chaude!", "Bass bus glue, take 12 (final)", "Warm 2"}));
  r = s->UI().GetPopupMenuControl()->ItemRect(0, kFactoryItem);
  s->Host().Move(r.MW(), r.MH());
  EXPECT_EQ(Texts(1), kFactory);
}

TEST_F(PresetMenu, PressOutsideEveryZoneDoesNothing)
{
  s->Host().DrawFrame();
  // A press at x 310 on the name row, away from the name and the arrows, opens no menu and reports
  // nothing.
  s->Host().Press(310, 16);
  EXPECT_TRUE(s->UI().IsPopupMenuCollapsed());
  EXPECT_TRUE(s->Plugin().Reports().empty());
  // The frame after the press has nothing to redraw, so the drawn rect has zero width or height.
  const WindowRect drawn = s->Host().DrawFrame();
  EXPECT_TRUE(drawn.w == 0 || drawn.h == 0);
}

TEST_F(PresetMenu, FactoryUserAndDefaultRecalls)
{
  auto& p = s->Plugin();
  s->Host().SetParamPlainFromHost(kProc_inputtrim, 0);
  p.GetParam(kProc_inputtrim)->Set(3.0);
  p.GetParam(kProc_mix)->Set(40.0);
  p.GetParam(kGUI_hideknobtext)->Set(1.0);
  // Factory row 5 is Fuzzy in kFactory, so the arrows then step from position 5.
  Pick(kFactoryItem, 5);
  EXPECT_EQ(Shown(), "Fuzzy");
  EXPECT_EQ(s->Plain(kClipoffon), 1);
  EXPECT_DOUBLE_EQ(s->Plain(kClipCeiling), -27.4);
  EXPECT_EQ(s->Plain(kSat_stages), 5);
  EXPECT_EQ(s->Plain(kSat_mode), 2);
  EXPECT_DOUBLE_EQ(s->Plain(kSat_driveeven), 0.1);
  EXPECT_DOUBLE_EQ(s->Plain(kSat_driveodd), 100.0);
  EXPECT_DOUBLE_EQ(s->Plain(kSat_fluctuation), 34.2);
  EXPECT_EQ(s->Plain(kProc_inputtrim), 3.0) << "a parameters-only recall keeps the trims";
  EXPECT_EQ(s->Plain(kProc_mix), 40.0);
  EXPECT_EQ(Control().GetPresetPos(), 5);

  // A user preset saved with everything changed recalls only its nine parameters.
  p.GetParam(kProc_mix)->Set(70.0);
  p.GetParam(kSat_fluctuation)->Set(12.0);
  WritePreset("u.kpf", "Mine");
  p.GetParam(kProc_mix)->Set(40.0);
  Pick(kUserItem, 0);
  EXPECT_EQ(Shown(), "Mine");
  EXPECT_DOUBLE_EQ(s->Plain(kSat_fluctuation), 12.0);
  EXPECT_EQ(s->Plain(kProc_mix), 40.0);
  // A user pick puts the arrow position back to 0.
  EXPECT_EQ(Control().GetPresetPos(), 0);

  // Reset brings every parameter to its default, the trims and mix included.
  Pick(kReset);
  EXPECT_EQ(Shown(), "Init");
  for (int i = 0; i < kNumParams; ++i)
    EXPECT_EQ(p.GetParam(i)->Value(), p.GetParam(i)->GetDefault()) << p.GetParam(i)->GetName();
}

TEST_F(PresetMenu, ResetToDefaultResizesFromAnotherScale)
{
  s = std::make_unique<EditorSession>(nullptr, false);
  // At 1.5 the editor is 702 wide, 468 times 1.5; after the reset and idle ticks the scale is 1.0
  // and the window 468 by 450.
  s->SetGUIScale(1.5);
  s->Open();
  ASSERT_EQ(s->UI().WindowWidth(), 702);
  Pick(kReset);
  for (int i = 0; i < 4; ++i) s->Host().IdleTick();
  EXPECT_EQ(s->Plain(kGUI_scale), 1.0);
  EXPECT_EQ(s->UI().WindowWidth(), 468);
  EXPECT_EQ(s->UI().WindowHeight(), 450);
}

TEST_F(PresetMenu, RescanKeepsEachUserPresetsFile)
{
  // The stored name differs from the file's, so the file is kept beside the record.
  s->Plugin().GetParam(kSat_fluctuation)->Set(21.0);
  WritePreset("old.kpf", "Warm 2");
  s->Plugin().GetParam(kSat_fluctuation)->Set(0.0);
  s->Plugin().RescanUserPresets();
  ASSERT_EQ(s->Plugin().mPresetLibrary.mUserPresetPaths, std::vector<std::string>{Folder() + "/old.kpf"});
}

TEST_F(PresetMenu, ArrowsStepThroughTheFactoryListWithoutWrapping)
{
  struct Case
  {
    const char* name;
    std::function<void(PresetMenu&)> before;
    std::vector<float> presses;
    int pos;
    const char* shown;
  };
  const auto next = [](PresetMenu& t, int n) {
    for (int i = 0; i < n; ++i) t.s->Host().Click(kNextX, kArrowY);
  };
  // FromStartPrevious stays at 0 and AtTheEnd stays at 10, so there is no wrap; AfterReset shows
  // Init but keeps position 5, so previous gives 4, Crazy; AfterUserPick and AfterReopening start
  // again from 0, so next gives 1, Light.
  const Case cases[] = {
    {"FromStartPrevious", nullptr, {kPrevX}, 0, "Init"},
    {"FromStartNext", nullptr, {kNextX, kNextX}, 2, "Medium"},
    {"AtTheEnd", [&](PresetMenu& t) { next(t, 10); }, {kNextX}, 10, "HEAT"},
    {"AfterFactoryPick", [](PresetMenu& t) { t.Pick(kFactoryItem, 5); }, {kNextX}, 6, "Hit the ceiling"},
    {"AfterReset", [](PresetMenu& t) { t.Pick(kFactoryItem, 5); t.Pick(kReset); }, {kPrevX}, 4, "Crazy"},
    {"AfterUserPick",
     [](PresetMenu& t) {
       t.Pick(kFactoryItem, 5);
       t.WritePreset("u.kpf", "Mine");
       t.Pick(kUserItem, 0);
     },
     {kNextX},
     1,
     "Light"},
    {"AfterReopening",
     [&](PresetMenu& t) {
       next(t, 4);
       t.s->Host().CloseEditor();
       t.s->Open();
     },
     {kNextX},
     1,
     "Light"},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    // Each case starts on an empty data folder, so a user preset from an earlier case is never
    // listed.
    StartAfresh();
    if (c.before) c.before(*this);
    for (float x : c.presses) s->Host().Click(x, kArrowY);
    EXPECT_EQ(Control().GetPresetPos(), c.pos);
    EXPECT_EQ(Shown(), c.shown);
  }
}

TEST_F(PresetMenu, LoadAndSaveThroughTheDialog)
{
  auto& services = s->Host().Services();
  // Cancelled at once: the action goes out with no file and nothing is written.
  services.dialogAnswers = {{"", 0}, {"", 2}};
  Pick(kSave);
  s->Host().DrawFrame();
  EXPECT_EQ(s->Plugin().UIReports(kAct_presetsave).size(), 1u);
  // The save action is reported at once, with no chosen file.
  EXPECT_EQ(Control().ChosenFile(), "");
  Pick(kLoad);
  EXPECT_TRUE(s->Plugin().UIReports(kAct_presetload).empty()) << "the answer comes at a later tick";
  for (int i = 0; i < 3; ++i) s->Host().IdleTick();
  EXPECT_EQ(s->Plugin().UIReports(kAct_presetload).size(), 1u);
  EXPECT_EQ(Control().GetFolder(), Folder());
  // The cancelled dialogs leave no regular file anywhere in the data folder.
  for (const auto& e : fs::recursive_directory_iterator(Folder())) EXPECT_FALSE(e.is_regular_file()) << e.path();

  // Save then load: the start folder follows the chosen file.
  const std::string sub = Folder() + "/mine";
  fs::create_directories(sub);
  s->Plugin().GetParam(kSat_fluctuation)->Set(17.0);
  services.dialogAnswers = {{sub + "/My Sound.kpf", 1}};
  Pick(kSave);
  s->Host().IdleTick();
  s->Host().IdleTick();
  ASSERT_TRUE(fs::exists(sub + "/My Sound.kpf"));
  EXPECT_FALSE(s->UI().MessageBoxOpen()) << "a save that worked says nothing";
  EXPECT_EQ(Control().GetFolder(), sub);
  // The save dialog started in the data folder; after the save the control's folder is the chosen
  // file's folder, and the next load dialog starts there.
  EXPECT_EQ(services.dialogRequests.back().startFolder, Folder());
  s->Plugin().GetParam(kSat_fluctuation)->Set(0.0);
  services.dialogAnswers = {{sub + "/My Sound.kpf", 0}};
  Pick(kLoad);
  s->Host().IdleTick();
  EXPECT_EQ(services.dialogRequests.back().startFolder, sub);
  EXPECT_DOUBLE_EQ(s->Plain(kSat_fluctuation), 17.0);
  // Loading brings fluctuation back to 17, and the file name without its extension is shown.
  EXPECT_EQ(Shown(), "My Sound");

  // Saved into the data folder, it is listed under "User".
  services.dialogAnswers = {{Folder() + "/My Sound.kpf", 0}};
  Pick(kSave);
  s->Host().IdleTick();
  OpenMenu();
  const IRECT r = s->UI().GetPopupMenuControl()->ItemRect(0, kUserItem);
  s->Host().Move(r.MW(), r.MH());
  // Only one entry is listed, although a file of that name also lies in the mine subfolder.
  EXPECT_EQ(Texts(1), std::vector<std::string>{"My Sound"});
}

// Without zenity or kdialog a dialog cannot open: the box says so, and the action goes out as for
// a cancelled dialog, changing nothing.
TEST_F(PresetMenu, WithoutADialogProgramTheMessageBoxSaysSo)
{
  struct Case
  {
    int item;
    int action;
    const char* png;
  };
  for (const Case& c : {Case{kLoad, kAct_presetload, "no-dialog-program-load.png"},
                        Case{kSave, kAct_presetsave, "no-dialog-program-save.png"}})
  {
    SCOPED_TRACE(c.png);
    // Turned off at the top of each case, since the end of a case turns it back on.
    s->Host().Services().dialogProgram = false;
    const std::vector<float> before = [&] {
      std::vector<float> v;
      for (int i = 0; i < kNumParams; ++i) v.push_back(static_cast<float>(s->Plugin().GetParam(i)->Value()));
      return v;
    }();
    // Clearing reports lets CountUI count only this pick's action.
    s->Plugin().ClearReports();
    Pick(c.item);
    EXPECT_TRUE(s->Host().Services().dialogRequests.empty());
    EXPECT_EQ(MessageBoxLines(*s), std::vector<std::string>{"No file dialog program found: install zenity or kdialog"});
    EXPECT_EQ(Control().ChosenFile(), "");
    EXPECT_EQ(s->Plugin().CountUI(c.action), 1);
    for (int i = 0; i < kNumParams; ++i) EXPECT_EQ(static_cast<float>(s->Plugin().GetParam(i)->Value()), before[i]) << i;
    s->Host().DrawFrame();
    EXPECT_TRUE(s->Host().WritePNG(RenderDir("menus") + "/" + c.png, 1.f));
    s->Host().Key(EKey::Enter);
    EXPECT_FALSE(s->UI().MessageBoxOpen());
    // With a program installed again, the dialog opens.
    s->Host().Services().dialogProgram = true;
    // As in PluginMenu's Open, time moves on so that this click is not taken with the last one as
    // a double click.
    s->Host().AdvanceTime(1.0);
    Pick(c.item);
    EXPECT_EQ(s->Host().Services().dialogRequests.size(), 1u);
    EXPECT_FALSE(s->UI().MessageBoxOpen());
    // An empty answer ends the open dialog, and the requests are cleared so that the next case can
    // expect none.
    s->Host().Services().dialogAnswers.push_back({""});
    s->Host().DrawFrame();
    s->Host().Services().dialogRequests.clear();
  }
}

TEST_F(PresetMenu, SaveAsDefaultStartsTheNextInstance)
{
  s->Plugin().GetParam(kSat_fluctuation)->Set(23.0);
  Pick(kSaveDefault);
  EXPECT_EQ(s->Plugin().UIReports(kAct_presetsavedefault).size(), 1u);
  EXPECT_FALSE(s->UI().MessageBoxOpen()) << "a save that worked says nothing";
  // A session constructed after the save starts with fluctuation 23.
  auto fresh = std::make_unique<EditorSession>(nullptr, false);
  EXPECT_DOUBLE_EQ(fresh->Plain(kSat_fluctuation), 23.0);
}

// A save that cannot be written is told with the file and the reason, and changes nothing: the
// parameters, the preset shown, the user list and every file stay as they were. A read-only file
// or a full disk stops only an ordinary user, so those rows run in a child that has become one
// (with its file size limited for the full disk).
TEST_F(PresetMenu, AFailedSaveIsToldAndChangesNothing)
{
  // Ways the target path fails: a folder where the file goes, a read-only file, a size limit, and
  // a missing folder.
  enum Target { kFolderInPlace, kReadOnlyFile, kFullDisk, kFolderGone };
  struct Case
  {
    const char* name;
    int item;
    Target target;
    const char* reason;
    // The last row uses a long nested path, so the folder wraps over several lines of the box.
    const char* chosenFolder = "mine"; // of the save dialog's answer, in the data folder
  };
  const Case cases[] = {
    {"save-as-default-folder-in-place", kSaveDefault, kFolderInPlace, "Is a directory."},
    {"save-as-default-read-only", kSaveDefault, kReadOnlyFile, "Permission denied."},
    {"save-as-default-full-disk", kSaveDefault, kFullDisk, "File too large."},
    {"save-as-default-folder-gone", kSaveDefault, kFolderGone, "No such file or directory."},
    {"save-preset-folder-in-place", kSave, kFolderInPlace, "Is a directory."},
    {"save-preset-read-only", kSave, kReadOnlyFile, "Permission denied."},
    {"save-preset-full-disk", kSave, kFullDisk, "File too large."},
    {"save-preset-folder-gone", kSave, kFolderGone, "No such file or directory.",
     "Recordings of the summer sessions/Presets worth keeping for later/Warm ones"},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    StartAfresh();
    const bool asDefault = c.item == kSaveDefault;
    // Save as default writes default.kpf into the format data folder; save preset writes Taken.kpf
    // into the chosen folder.
    const std::string folder = asDefault ? s->Plugin().mFormatDataFolder : Folder() + "/" + c.chosenFolder;
    const std::string file = asDefault ? "default.kpf" : "Taken.kpf";
    const std::string target = folder + "/" + file;
    if (c.target == kFolderGone) fs::remove_all(folder);
    else fs::create_directories(folder);
    if (c.target == kFolderInPlace) fs::create_directory(target);
    if (c.target == kReadOnlyFile || c.target == kFullDisk) testsupport::WriteFile(target, "old preset");
    if (c.target == kReadOnlyFile)
      fs::permissions(target, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    WritePreset("Mine.kpf", "Mine");
    Pick(kFactoryItem, 3);
    // A user preset exists, Warm is shown and mix is changed, so State captures a non-default
    // state that the failed save must leave alone.
    s->Plugin().GetParam(kProc_mix)->Set(40.0);
    const PluginState before = State();
    const bool ordinaryUser = c.target == kReadOnlyFile || c.target == kFullDisk;
    if (ordinaryUser) asuser::GiveToUser(home.Path());
    const std::vector<std::string> disk = DiskState(home.Path());
    const std::string caption = asDefault ? "Save as default" : "Save preset";
    // The file, its folder on as many lines as it takes, the reason; every line inside the box.
    const auto toldWrong = [&] {
      const std::vector<std::string> lines = MessageBoxLines(*s);
      std::string lines2On;
      for (size_t i = 2; i + 1 < lines.size(); ++i) lines2On += lines[i];
      // At least four lines: the header, the file line, one or more folder lines, and the reason.
      const bool told = lines.size() >= 4 && lines[0] == "Could not save the preset as the file" &&
                        lines[1] == "\"" + file + "\" in the folder" && lines2On == folder && lines.back() == c.reason;
      std::string wrong = told ? "" : "told: " + Joined(lines) + "\n";
      const iplug::igraphics::IMessageBoxControl& box = *s->UI().GetMessageBoxControl();
      if (box.Caption() != caption) wrong += "caption: " + box.Caption() + "\n";
      // The panel grows with its widest line up to this width, where a line would be cut.
      if (box.PanelRect().W() >= s->UI().Width() - 8.f) wrong += "a line is wider than the box\n";
      return wrong;
    };

    // Saves, reads the box and closes it; returns what differs from the expectation.
    const auto saveAndRead = [&](const std::string& png) {
      // Save as default needs no dialog; save preset answers the dialog with the target and runs
      // two idle ticks before the box is read.
      if (asDefault)
        Pick(kSaveDefault);
      else
      {
        s->Host().Services().dialogAnswers = {{target, 0}};
        Pick(kSave);
        s->Host().IdleTick();
        s->Host().IdleTick();
      }
      std::string wrong = toldWrong();
      if (!png.empty())
      {
        s->Host().DrawFrame();
        if (!s->Host().WritePNG(png, 1.f)) wrong += "no PNG\n";
      }
      s->Host().Key(EKey::Enter);
      if (s->UI().MessageBoxOpen()) wrong += "the box stays open\n";
      // State rescans, so a file written by the failed save into the data folder would show in
      // users.
      if (!(State() == before)) wrong += "the plug-in's presets changed\n";
      return wrong;
    };
    if (ordinaryUser)
    {
      const asuser::Outcome outcome = asuser::Run(
        [&] {
          // The child renders no PNG, writes what differs to stderr, and returns whether nothing
          // did.
          const std::string wrong = saveAndRead("");
          std::fputs(wrong.c_str(), stderr);
          return wrong.empty();
        },
        c.target == kFullDisk ? 64 : 0);
      ASSERT_NE(outcome, asuser::Outcome::kNoUser) << "running as root and cannot become an ordinary user";
      EXPECT_EQ(outcome, asuser::Outcome::kTrue) << "the child's findings are above";
    }
    else
      EXPECT_EQ(saveAndRead(RenderDir("menus") + "/" + c.name + ".png"), "");
    // The snapshot taken before the save must still match: no file written, removed or changed in
    // content or mode.
    EXPECT_EQ(DiskState(home.Path()), disk);
  }
}

TEST_F(PresetMenu, SaveAsDefaultWithoutADataFolderIsTold)
{
  s.reset();
  testsupport::ScopedNoDataHome none;
  s = std::make_unique<EditorSession>();
  // With no per-user data home the format data folder is empty, so the save has nowhere to go.
  ASSERT_TRUE(s->Plugin().mFormatDataFolder.empty());
  const PluginState before = State();
  Pick(kSaveDefault);
  EXPECT_EQ(MessageBoxLines(*s),
            (std::vector<std::string>{"Could not save the preset.", "There is no per-user data folder to save it in."}));
  s->Host().DrawFrame();
  EXPECT_TRUE(s->Host().WritePNG(RenderDir("menus") + "/save-as-default-no-data-folder.png", 1.f));
  s->Host().Key(EKey::Enter);
  EXPECT_FALSE(s->UI().MessageBoxOpen());
  EXPECT_TRUE(State() == before);
}

TEST_F(PresetMenu, AnswerAfterTheEditorClosedIsDropped)
{
  // The dialog's answer is still pending when the editor closes, and the reports are cleared after
  // the close.
  s->Host().Services().dialogAnswers = {{Folder() + "/late.kpf", 3}};
  Pick(kSave);
  s->Host().CloseEditor();
  s->Plugin().ClearReports();
  // Idle ticks after the close deliver no action and write no file.
  for (int i = 0; i < 5; ++i) s->Host().IdleTick();
  EXPECT_TRUE(s->Plugin().Reports().empty());
  EXPECT_FALSE(fs::exists(Folder() + "/late.kpf"));
}

TEST_F(PresetMenu, ShownNameHoverColourAndTooltip)
{
  const std::string name = "Тёплый ламповый звук";
  // Slot 0 first takes the default preset, then on the UI thread a renamed copy of it; snprintf
  // cuts the name to the size of mName.
  s->Plugin().CopyPresetToSlot(s->Plugin().mPresetLibrary.mDefaultPreset, 0);
  s->Host().OnUIThread([&] {
    iplug::IPreset record = s->Plugin().mPresetLibrary.mDefaultPreset;
    std::snprintf(record.mName, sizeof(record.mName), "%s", name.c_str());
    s->Plugin().CopyPresetToSlot(record, 0);
    // Dirtying every control makes the next frame draw the new name.
    s->UI().SetAllControlsDirty();
  });
  s->Host().DrawFrame();
  EXPECT_EQ(Control().GetTooltip(), "Preset menu: " + name);
  // Scans the name area, x 123 to 290 and y 7 to 24, for a pixel whose colour bits are all set,
  // that is white, and returns true when finding one matches hovered.
  const auto whiteIn = [&](bool hovered) {
    bool found = false;
    for (float x = 123; x < 291; ++x)
      for (float y = 7; y < 25; ++y)
        found = found || (s->Host().ReadPixel(x, y) & 0xFFFFFF) == 0xFFFFFF;
    return found == hovered;
  };
  EXPECT_TRUE(whiteIn(false));
  s->Host().Move(kNameX, kNameY);
  s->Host().DrawFrame();
  EXPECT_TRUE(whiteIn(true));
  const std::string dir = RenderDir("menus");
  EXPECT_TRUE(s->Host().WritePNG(dir + "/preset-name-hovered.png", 1.f));
}

// Both levels are seen whole at every scale; the factory list covers as little of its parent as
// the editor allows and never the "Factory" row.
TEST_F(PresetMenu, FitsTheEditorAndTheFactoryListLeavesItsRowInSight)
{
  const std::string dir = RenderDir("menus");
  for (double scale : {0.5, 1.0, 2.0})
  {
    SCOPED_TRACE(scale);
    s = std::make_unique<EditorSession>(nullptr, false);
    s->SetGUIScale(scale);
    s->Open();
    OpenMenu();
    IPopupMenuControl& menu = *s->UI().GetPopupMenuControl();
    const IRECT editor = s->UI().GetBounds();
    const auto inside = [&](const IRECT& r) {
      return r.L >= editor.L && r.T >= editor.T && r.R <= editor.R && r.B <= editor.B;
    };
    // Hovering the Factory row opens the factory list as panel 1.
    const IRECT row = menu.ItemRect(0, kFactoryItem);
    s->Host().Move(row.MW(), row.MH());
    ASSERT_EQ(menu.NPanels(), 2);
    for (int level : {0, 1})
    {
      EXPECT_FALSE(menu.PanelScrolls(level)) << level;
      EXPECT_TRUE(inside(menu.PanelRect(level))) << level;
      for (int i = 0; i < menu.GetMenu(level)->NItems(); ++i) EXPECT_TRUE(inside(menu.ItemRect(level, i))) << i;
    }
    const IRECT parent = menu.PanelRect(0), sub = menu.PanelRect(1);
    // Too tall to go below or above the row: it stands beside it, and the row's label
    // (right of the check mark column) stays in sight.
    IRECT box;
    // The list must start right of the row's label: the row's left edge, the 20-pixel check mark
    // column and the measured width of Factory.
    const float label = s->UI().MeasureText(menu.GetTextStyle(), "Factory", box);
    EXPECT_GE(sub.L, row.L + 20.f + label);
    EXPECT_TRUE(sub.T <= row.T && sub.B >= row.B);
    // No side has room for the whole list: it takes the side with more.
    const float covered = std::max(0.f, std::min(parent.R, sub.R) - std::max(parent.L, sub.L));
    // The least overlap the editor allows: flush right the list covers parent.R minus editor.R
    // plus its width, flush left its width minus parent.L; e.g. parent 100 to 300, editor.R 468
    // and width 250 give 82 and 150, so the overlap may be at most 82 plus 0.5.
    const float leastCover = std::min(std::max(0.f, parent.R - (editor.R - sub.W())), std::max(0.f, sub.W() - parent.L));
    EXPECT_LE(covered, leastCover + 0.5f);
    EXPECT_EQ(Texts(1), kFactory);
    s->Host().DrawFrame();
    // The PNG name carries the scale in percent, e.g. preset-menu-factory-50.png.
    EXPECT_TRUE(s->Host().WritePNG(dir + "/preset-menu-factory-" + std::to_string(static_cast<int>(scale * 100)) + ".png",
                                   static_cast<float>(scale)));
  }
}

TEST_F(PresetMenu, Renders)
{
  const std::string dir = RenderDir("menus");
  // Read once; this test never rescales the editor.
  const IRECT editor = s->UI().GetBounds();
  const auto inside = [&] {
    IPopupMenuControl& menu = *s->UI().GetPopupMenuControl();
    for (int level = 0; level < menu.NPanels(); ++level)
    {
      const IRECT r = menu.PanelRect(level);
      EXPECT_TRUE(r.L >= editor.L && r.T >= editor.T && r.R <= editor.R && r.B <= editor.B) << level;
    }
  };
  OpenMenu();
  s->Host().DrawFrame();
  inside();
  EXPECT_TRUE(s->Host().WritePNG(dir + "/preset-menu.png", 1.f));
  IRECT r = s->UI().GetPopupMenuControl()->ItemRect(0, kFactoryItem);
  s->Host().Move(r.MW(), r.MH());
  s->Host().DrawFrame();
  inside();
  EXPECT_TRUE(s->Host().WritePNG(dir + "/preset-menu-factory.png", 1.f));
  s->Host().Key(EKey::Escape);

  WritePreset("A.kpf", "Crème brûlée chaude!");
  WritePreset("b.kpf", "Bass bus glue, take 12 (final)");
  WritePreset("old.kpf", "Warm 2");
  std::string big = "Größe über alles ";
  while (big.size() + 2 <= 255) big += "ü";
  WritePreset("z.kpf", big);
  OpenMenu();
  r = s->UI().GetPopupMenuControl()->ItemRect(0, kUserItem);
  s->Host().Move(r.MW(), r.MH());
  s->Host().DrawFrame();
  inside();
  // Four user presets, the long name among them.
  EXPECT_EQ(Texts(1).size(), 4u);
  EXPECT_TRUE(s->Host().WritePNG(dir + "/preset-menu-user.png", 1.f));
}
} // namespace
