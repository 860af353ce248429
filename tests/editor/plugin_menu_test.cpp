/*
 * Drives the editor's plug-in menu with clicks and moves through an EditorSession, and checks what
 * each state and pick produces. It checks the rows and check marks read from the popup control,
 * the actions the UI reports, the window size after idle ticks, and the URLs the host's services
 * record for file and web links. It also covers the box for a missing manual and panels that fit
 * inside the editor at several scales, with PNG renders. The PluginMenu fixture holds a scoped
 * data home and a session that tests replace at will. Open clicks the menu button, and Pick opens
 * the menu, hovers a submenu row when needed and clicks the item after scrolling it into view.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "EditorFixture.h"
#include "editor/IBInfoMenuKS.h"
#include "platform/iplug/graphics/IPopupMenuControl.h"
#include "tests/support/DataHome.h"
#include "tests/support/TempFolder.h"

using namespace iplug::igraphics;

namespace
{
// The menu button's click point; EveryOptionOn presses its own control at the same 18, 16.
constexpr float kButtonX = 18, kButtonY = 16;

// One item as a reader sees it: text, separator, check mark, submenu.
struct Item
{
  std::string text;
  bool separator = false;
  bool checked = false;
  bool submenu = false;
  // Defaulted equality compares all four fields, so EXPECT_EQ on vectors of items checks the text
  // and every flag at once.
  bool operator==(const Item&) const = default;
};

// Lets gtest print an Item in a failure message, e.g. {Tooltips checked} or {Clip Position sub}; a
// separator prints as { sep} because its text is empty.
std::ostream& operator<<(std::ostream& os, const Item& i)
{
  return os << "{" << i.text << (i.separator ? " sep" : "") << (i.checked ? " checked" : "")
            << (i.submenu ? " sub" : "") << "}";
}

// A null menu gives an empty list, since the loop condition tests menu before NItems; a submenu is
// recorded only as present, and its rows are read by calling Read on it.
std::vector<Item> Read(const IPopupMenu* menu)
{
  std::vector<Item> items;
  for (int i = 0; menu && i < menu->NItems(); ++i)
  {
    const IPopupMenu::Item* it = menu->GetItem(i);
    items.push_back({it->GetText(), it->GetIsSeparator(), it->GetChecked(), it->GetSubmenu() != nullptr});
  }
  return items;
}

// Separators carry empty text, so kSep equals any separator the menu reports.
const Item kSep{"", true};
Item Sub(const char* t) { return {t, false, false, true}; }
Item Plain(const char* t, bool checked = false) { return {t, false, checked, false}; }

// The default layout of twenty rows; the argument sets only the Tooltips check mark, and the enum
// below indexes these rows.
std::vector<Item> LayoutMenu(bool tooltips)
{
  return {Plain(">> Plugin menu <<"), kSep, Plain("About ..."), kSep, Plain("Open manual ..."), Plain("Changelog ..."),
          Plain("Check for update ..."), kSep, Plain("Open data folder ..."), kSep, Plain("Tooltips", tooltips), kSep,
          Plain("Reset GUI scale"), Plain("Set min GUI scale"), kSep, Sub("Hide Knob Overlay Text"),
          Sub("Force Mono Mode"), Sub("Clip Position"), kSep, Sub("Fixed GUI Scale")};
}

// Row indices into LayoutMenu: kTooltips is 10 because rows 0 to 9 are the title, About, the
// manual, changelog, update and data folder rows, and four separators.
enum { kAbout = 2, kManual = 4, kChangelog = 5, kUpdate = 6, kDataFolder = 8, kTooltips = 10, kResetScale = 12,
       kMinScale = 13, kHide = 15, kMono = 16, kClipPos = 17, kFixedScale = 19 };

class PluginMenu : public ::testing::Test
{
public:
  // Apart in time from the last click, so it is never a double click.
  void Open()
  {
    s->Host().AdvanceTime(1.0);
    s->Host().Click(kButtonX, kButtonY);
  }
  // Taken from the editor on each call, so it follows whichever session s holds after s is
  // replaced.
  IPopupMenuControl& Menu() { return *s->UI().GetPopupMenuControl(); }
  // The menu scrolls where it is taller than the editor: the wheel brings the item into view.
  IRECT Visible(int item)
  {
    const IRECT panel = Menu().PanelRect(0);
    // Wheels over the middle of the top panel while the item's rect has no height, that is while
    // it is scrolled out of view; after 30 notches the rect is returned as it stands.
    for (int i = 0; i < 30 && Menu().ItemRect(0, item).H() <= 0; ++i) s->Host().Wheel(panel.MW(), panel.MH(), -1);
    return Menu().ItemRect(0, item);
  }
  void Hover(int item)
  {
    const IRECT r = Visible(item);
    // Moving onto a submenu row opens its panel at level 1, which Pick then clicks into.
    s->Host().Move(r.MW(), r.MH());
  }
  void Pick(int item, int sub = -1)
  {
    // Open comes first, so each pick starts from a freshly opened menu; with sub the parent row is
    // hovered and row sub of panel 1 is clicked, otherwise the item itself after scrolling it into
    // view.
    Open();
    if (sub >= 0) Hover(item);
    const IRECT r = sub >= 0 ? Menu().ItemRect(1, sub) : Visible(item);
    s->Host().Click(r.MW(), r.MH());
  }

  testsupport::ScopedDataHome home;
  // Declared after home, so every session s holds is destroyed before the data home goes.
  std::unique_ptr<EditorSession> s = std::make_unique<EditorSession>();
};

TEST_F(PluginMenu, ItemsAndCheckMarksFollowTheState)
{
  struct Case
  {
    const char* name;
    int param;
    double value;
    int checkedHide, checkedMono, checkedClip;
  };
  const Case cases[] = {
    {"Defaults", -1, 0, 0, 0, 0},
    {"TooltipsOff", kGUI_tooltips, 0, 0, 0, 0},
    {"HideOn", kGUI_hideknobtext, 1, 1, 0, 0},
    {"ForceMonoOn", kProc_forcemono, 1, 0, 1, 0},
    {"ClipPre", kProc_clipposition, 1, 0, 0, 1},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    // A fresh session per case, so a parameter set in one case never carries into the next.
    s = std::make_unique<EditorSession>();
    // Defaults has param -1 and sets nothing; every other case has the host set one parameter
    // before the menu opens.
    if (c.param >= 0) s->SetFromHost(c.param, c.value);
    Open();
    // Only TooltipsOff turns tooltips off, so every other case expects the Tooltips row checked.
    EXPECT_EQ(Read(Menu().GetMenu(0)), LayoutMenu(c.param != kGUI_tooltips));
    // GetSubmenu is null on a plain row, which Read turns into an empty list.
    const auto submenu = [&](int item) { return Read(Menu().GetMenu(0)->GetItem(item)->GetSubmenu()); };
    EXPECT_EQ(submenu(kHide), (std::vector<Item>{Plain("off", c.checkedHide == 0), Plain("on", c.checkedHide == 1)}));
    EXPECT_EQ(submenu(kMono), (std::vector<Item>{Plain("off", c.checkedMono == 0), Plain("on", c.checkedMono == 1)}));
    EXPECT_EQ(submenu(kClipPos),
              (std::vector<Item>{Plain("post output", c.checkedClip == 0), Plain("pre output", c.checkedClip == 1)}));
    std::vector<Item> scales;
    // Eleven entries from 50% to 300% in steps of 25; Picks uses sub 0 for 50%, 2 for 100%, 4 for
    // 150% and 10 for 300%.
    for (const char* t : {"50%", "75%", "100%", "125%", "150%", "175%", "200%", "225%", "250%", "275%", "300%"})
      scales.push_back(Plain(t));
    EXPECT_EQ(submenu(kFixedScale), scales) << "never a check mark";
  }
}

TEST_F(PluginMenu, EveryOptionOn)
{
  auto& p = s->Plugin();
  // Turned on before the menu is built, so the automatic update row shows checked.
  p.GetParam(kGUI_updatecheck)->Set(1);
  std::unique_ptr<IBInfoMenuKS> menu;
  s->Host().OnUIThread([&] {
    menu = std::make_unique<IBInfoMenuKS>(&p, 7.f, 5.f, s->UI().LoadBitmap("pluginmenu.png", 2), kAct_about,
                                          kAct_updatecheck, p.mDataFolder, "https://kestrune.example/c", kGUI_tooltips,
                                          kGUI_updatecheck, kMon_mode, kAct_guiscalereset, kAct_guiscalereset,
                                          kAct_guiscalemin, std::vector<int>{kProc_forcemono}, std::vector<int>{44, 31},
                                          std::vector<std::string>{"Reset meters", "About again"},
                                          std::vector<iplug::IParam*>{}, 84);
    // release hands the control to the editor, which keeps it after menu goes out of scope.
    s->UI().AttachControl(menu.release());
  });
  // AttachControl appends, so the control just added is the last one.
  const int idx = s->UI().NControls() - 1;
  s->Host().OnUIThread([&] { s->UI().GetControl(idx)->OnPress(18, 16, {}); });
  const std::vector<Item> expected = {
    Plain(">> Plugin menu <<"), kSep, Plain("About ..."), kSep, Plain("Open manual ..."), Plain("Changelog ..."),
    Plain("Check for update ..."), Plain("Check for updates automatically", true), kSep, Plain("Open data folder ..."),
    kSep, Plain("Tooltips", true), kSep, Sub(p.GetParam(kMon_mode)->GetName()), kSep, Plain("Reset GUI size"), kSep,
    Plain("Reset GUI scale"), Plain("Set min GUI scale"), kSep, Sub("Force Mono Mode"), kSep, Plain("Reset meters"),
    Plain("About again")};
  // Row 13 of this list is the kMon_mode submenu that the next steps hover.
  EXPECT_EQ(Read(Menu().GetMenu(0)), expected);
  // The single-parameter submenu sets its parameter.
  Hover(13);
  const IRECT r = Menu().ItemRect(1, 1);
  s->Host().Click(r.MW(), r.MH());
  // Row 1 of that submenu sets the plain value 1, and the UI reports the change exactly once.
  EXPECT_EQ(s->Plain(kMon_mode), 1);
  EXPECT_EQ(s->Plugin().CountUI(kMon_mode), 1);
}

TEST_F(PluginMenu, Picks)
{
  struct Case
  {
    const char* name;
    int item, sub; // item -1: dismissed
    std::vector<int> sent;
    int param; // checked after the pick, -1 for none
    double value;
    int width, height; // after idle ticks
  };
  // Sizes scale from 468 by 450: 50% gives 234 by 225, 150% gives 702 by 675 and 300% gives 1404
  // by 1350, and Set min GUI scale also lands on 234 by 225; HideOffAgain picks off while it is
  // already off, so nothing is sent.
  const Case cases[] = {
    {"Dismiss", -1, -1, {}, -1, 0, 468, 450},
    {"About", kAbout, -1, {kAct_about}, -1, 0, 468, 450},
    {"UpdateCheck", kUpdate, -1, {kAct_updatecheck}, -1, 0, 468, 450},
    {"Tooltips", kTooltips, -1, {kGUI_tooltips}, kGUI_tooltips, 0, 468, 450},
    {"ResetScale", kResetScale, -1, {kAct_guiscalereset}, -1, 0, 468, 450},
    {"MinScale", kMinScale, -1, {kAct_guiscalemin}, -1, 0, 234, 225},
    {"HideOn", kHide, 1, {kGUI_hideknobtext}, kGUI_hideknobtext, 1, 468, 450},
    {"HideOffAgain", kHide, 0, {}, kGUI_hideknobtext, 0, 468, 450},
    {"MonoOn", kMono, 1, {kProc_forcemono}, kProc_forcemono, 1, 468, 450},
    {"ClipPre", kClipPos, 1, {kProc_clipposition}, kProc_clipposition, 1, 468, 450},
    {"Scale50", kFixedScale, 0, {84}, -1, 0, 234, 225},
    {"Scale100Current", kFixedScale, 2, {84}, -1, 0, 468, 450},
    {"Scale150", kFixedScale, 4, {84}, -1, 0, 702, 675},
    {"Scale300", kFixedScale, 10, {84}, -1, 0, 1404, 1350},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    s = std::make_unique<EditorSession>();
    if (c.item < 0)
    {
      Open();
      // Dismissed on the UI thread without a pick, so no report may follow.
      s->Host().OnUIThread([&] { Menu().Dismiss(); });
    }
    else
      Pick(c.item, c.sub);
    std::vector<int> sent;
    for (const auto& r : s->Plugin().Reports())
    {
      // Every report from a pick must come with the UI as its source.
      EXPECT_EQ(r.source, iplug::kUI);
      sent.push_back(r.idx);
    }
    EXPECT_EQ(sent, c.sent);
    if (c.param >= 0)
    {
      EXPECT_EQ(s->Plain(c.param), c.value);
      EXPECT_EQ(s->HostInforms(c.param).size(), c.sent.size()) << "the host is told once, or not at all";
    }
    // None of these rows is a link, so the host opens no URL.
    EXPECT_TRUE(s->Host().Services().openedUrls.empty());
    // Window size changes show only after idle ticks, so four are run before the size is read.
    for (int i = 0; i < 4; ++i) s->Host().IdleTick();
    EXPECT_EQ(s->UI().WindowWidth(), c.width);
    EXPECT_EQ(s->UI().WindowHeight(), c.height);
  }
}

// XDG_DATA_HOME pointed at a folder for as long as it lives.
class ScopedXdg
{
public:
  explicit ScopedXdg(const std::string& path)
  {
    // An unset variable stays an empty optional, distinct from one set to an empty string, so the
    // destructor can restore either case.
    if (const char* old = std::getenv("XDG_DATA_HOME")) mOld = old;
    ::setenv("XDG_DATA_HOME", path.c_str(), 1);
  }
  ~ScopedXdg()
  {
    if (mOld) ::setenv("XDG_DATA_HOME", mOld->c_str(), 1);
    else ::unsetenv("XDG_DATA_HOME");
  }

private:
  std::optional<std::string> mOld;
};

TEST_F(PluginMenu, LinksOnlineAndOffline)
{
  testsupport::TempFolder tmp;
  // Characters that need escaping in a file URL: the space becomes %20, # becomes %23, % becomes
  // %25 and é becomes its two UTF-8 bytes %C3%A9, as the expected folder shows.
  const std::string home = tmp.Path() + "/a b#%é";
  std::filesystem::create_directories(home);
  ScopedXdg xdg(home);
  // The data folder is the Ombrelnogpu folder under XDG_DATA_HOME.
  const std::string folder = "file://" + tmp.Path() + "/a%20b%23%25%C3%A9/Ombrelnogpu";
  struct Case
  {
    int item;
    bool online;
    std::vector<std::string> urls;
  };
  // File links open whether or not the host is online; the changelog is a web link and opens
  // nothing offline.
  const Case cases[] = {
    {kManual, true, {folder + "/Ombrelnogpu%20manual.pdf"}},
    {kManual, false, {folder + "/Ombrelnogpu%20manual.pdf"}},
    {kDataFolder, true, {folder}},
    {kDataFolder, false, {folder}},
    {kChangelog, true, {"https://kestrune.example/products/ombrel#Changelog"}},
    {kChangelog, false, {}},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(std::to_string(c.item) + (c.online ? " online" : " offline"));
    s = std::make_unique<EditorSession>();
    s->Host().Services().online = c.online;
    std::filesystem::create_directories(s->Plugin().mDataFolder);
    // The manual is written before each pick, so the manual row opens a link rather than the
    // missing-manual box.
    std::ofstream(s->Plugin().mDataFolder + "/Ombrelnogpu manual.pdf") << "%PDF-1.4\n";
    Pick(c.item);
    EXPECT_EQ(s->Host().Services().openedUrls, c.urls);
    // A link pick reports no action and opens no message box.
    EXPECT_TRUE(s->Plugin().Reports().empty());
    EXPECT_FALSE(s->UI().MessageBoxOpen());
  }
}

// No dead link for the opener: the box says where the manual belongs.
TEST_F(PluginMenu, AMissingManualIsToldWithWhereItIsExpected)
{
  // Keeps the removal below from acting on a path built from an empty folder.
  ASSERT_FALSE(s->Plugin().mDataFolder.empty());
  std::filesystem::remove(s->Plugin().mDataFolder + "/Ombrelnogpu manual.pdf");
  Pick(kManual);
  EXPECT_TRUE(s->Host().Services().openedUrls.empty());
  ASSERT_TRUE(s->UI().MessageBoxOpen());
  EXPECT_EQ(MessageBoxLines(*s), (std::vector<std::string>{"The manual is not installed. It is expected in the folder",
                                                           s->Plugin().mDataFolder,
                                                           "as the file \"Ombrelnogpu manual.pdf\"."}));
  s->Host().DrawFrame();
  EXPECT_TRUE(s->Host().WritePNG(RenderDir("menus") + "/manual-missing.png", 1.f));
  // Enter closes the box, and still no URL has been opened after that.
  s->Host().Key(EKey::Enter);
  EXPECT_FALSE(s->UI().MessageBoxOpen());
  EXPECT_TRUE(s->Host().Services().openedUrls.empty());
}

TEST_F(PluginMenu, NoDataFolderOpensNothing)
{
  // The session is closed before the data home is taken away, and a new one starts under
  // ScopedNoDataHome, so its data folder is empty.
  s.reset();
  testsupport::ScopedNoDataHome none;
  s = std::make_unique<EditorSession>();
  ASSERT_TRUE(s->Plugin().mDataFolder.empty());
  Pick(kManual);
  Pick(kDataFolder);
  EXPECT_TRUE(s->Host().Services().openedUrls.empty());
}

// The whole menu is seen at once at every scale, and each submenu leaves the row that opened it
// in sight.
TEST_F(PluginMenu, FitsTheEditorWithoutScrollingAndSubmenusKeepTheirRowInSight)
{
  for (double scale : {1.0, 0.5, 2.0, 3.0})
  {
    SCOPED_TRACE(scale);
    // The scale is set before Open, so the menu opens in an editor of that size.
    s = std::make_unique<EditorSession>(nullptr, false);
    s->SetGUIScale(scale);
    s->Open();
    Open();
    const IRECT editor = s->UI().GetBounds();
    ASSERT_EQ(Menu().NPanels(), 1);
    // At each scale the first panel shows every row without scrolling, and each row's rect lies
    // inside the editor.
    EXPECT_FALSE(Menu().PanelScrolls(0));
    const int n = Menu().GetMenu(0)->NItems();
    for (int i = 0; i < n; ++i)
    {
      const IRECT r = Menu().ItemRect(0, i);
      EXPECT_TRUE(r.HasArea() && r.L >= editor.L && r.T >= editor.T && r.R <= editor.R && r.B <= editor.B) << i;
    }
    for (int item : {kHide, kMono, kClipPos, kFixedScale})
    {
      SCOPED_TRACE(item);
      Hover(item);
      ASSERT_EQ(Menu().NPanels(), 2);
      const IRECT sub = Menu().PanelRect(1);
      EXPECT_FALSE(Menu().PanelScrolls(1));
      EXPECT_TRUE(sub.L >= editor.L && sub.T >= editor.T && sub.R <= editor.R && sub.B <= editor.B);
      EXPECT_FALSE(sub.Intersects(Menu().ItemRect(0, item)));
      EXPECT_GE(sub.L, Menu().PanelRect(0).R) << "room on the right: nothing of the parent covered";
    }
  }
}

TEST_F(PluginMenu, Renders)
{
  const std::string dir = RenderDir("menus");
  const auto inside = [&] {
    const IRECT editor = s->UI().GetBounds();
    for (int level = 0; level < Menu().NPanels(); ++level)
    {
      const IRECT r = Menu().PanelRect(level);
      EXPECT_TRUE(r.L >= editor.L && r.T >= editor.T && r.R <= editor.R && r.B <= editor.B) << level;
    }
  };
  for (float scale : {1.f, 0.5f, 2.f, 3.f})
  {
    s = std::make_unique<EditorSession>(nullptr, false);
    s->SetGUIScale(scale);
    s->Open();
    Open();
    s->Host().DrawFrame();
    inside();
    // File names carry the scale in percent: 0.5 gives plugin-menu-50.png and 3 gives
    // plugin-menu-300.png.
    EXPECT_TRUE(s->Host().WritePNG(dir + "/plugin-menu-" + std::to_string(static_cast<int>(scale * 100)) + ".png", scale));
  }
  s = std::make_unique<EditorSession>();
  // Force mono is on, so the rendered submenu shows on checked.
  s->SetFromHost(kProc_forcemono, 1);
  Open();
  Hover(kMono);
  s->Host().DrawFrame();
  inside();
  EXPECT_TRUE(s->Host().WritePNG(dir + "/plugin-menu-force-mono.png", 1.f));
  Hover(kFixedScale);
  s->Host().DrawFrame();
  inside();
  EXPECT_TRUE(s->Host().WritePNG(dir + "/plugin-menu-fixed-scale.png", 1.f));
}
} // namespace
