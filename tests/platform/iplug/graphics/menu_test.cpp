/*
 * Checks popup menus opened by a control: what a pick reports, which items pick nothing, how
 * submenus open and close, dismissal, placement inside the editor and scrolling of a tall menu.
 * Each test opens an editor with two probes, one near the top-left and one near the bottom-right.
 * The shared menu holds a title, a separator, an item, a submenu with a checked item, and a
 * disabled item.
 */
#include "EditorFixture.h"
#include "platform/iplug/graphics/IPopupMenuControl.h"

namespace edtest
{
namespace
{
class MenuTest : public EditorTest
{
protected:
  void SetUp() override
  {
    EditorTest::SetUp();
    Open([this](IGraphics& g) {
      opener = Add(g, "opener", IRECT(10, 10, 40, 25));
      low = Add(g, "low", IRECT(150, 130, 195, 145));
    });
    menu.AddItem("Title");
    menu.AddSeparator();
    menu.AddItem("Pick me");
    sub = menu.AddSubmenu("More", std::make_unique<IPopupMenu>());
    sub->AddItem("x");
    sub->AddItem("y", IPopupMenu::Item::kChecked);
    menu.AddItem("Off", IPopupMenu::Item::kDisabled);
    // Cleared so the tests see only the calls made after the menu opens.
    log.clear();
  }
  void OpenAt(Probe* caller)
  {
    UI([&] { G().CreatePopupMenu(*caller, menu, caller->GetRECT()); });
  }
  IPopupMenuControl& Popup() { return *G().GetPopupMenuControl(); }
  void ClickItem(int level, int item)
  {
    const IRECT r = Popup().ItemRect(level, item);
    ASSERT_TRUE(r.HasArea());
    // A second apart, so two clicks in a row are never taken as a double click.
    host->AdvanceTime(1.0);
    host->Click(r.MW(), r.MH());
  }
  IPopupMenu menu;
  IPopupMenu* sub = nullptr;
  Probe* opener = nullptr;
  Probe* low = nullptr;
};
} // namespace

TEST_F(MenuTest, PicksReportTheHoldingMenuAndTheIndexCountingSeparators)
{
  OpenAt(opener);
  EXPECT_FALSE(G().IsPopupMenuCollapsed());
  // Index 2 is the "Pick me" item, because the separator at index 1 is counted.
  ClickItem(0, 2);
  EXPECT_TRUE(G().IsPopupMenuCollapsed());
  EXPECT_EQ(opener->lastPick, &menu);
  EXPECT_EQ(menu.GetChosenItemIdx(), 2);

  // Separators, disabled items and submenu items pick nothing; the submenu opens.
  OpenAt(opener);
  ClickItem(0, 1);
  ClickItem(0, 4);
  // Index 3 is the submenu item, which opens a second panel instead of picking.
  ClickItem(0, 3);
  EXPECT_FALSE(G().IsPopupMenuCollapsed());
  ASSERT_EQ(Popup().NPanels(), 2);
  EXPECT_EQ(opener->picks, 1);
  const std::string path = RenderPath("menu", "submenu.png");
  if (!path.empty()) host->WritePNG(path, 2.f);
  ClickItem(1, 1);
  EXPECT_EQ(opener->lastPick, sub);
  EXPECT_EQ(sub->GetChosenItemIdx(), 1);
  // A pick in the submenu reports the submenu and leaves the top menu's chosen index at -1.
  EXPECT_EQ(menu.GetChosenItemIdx(), -1);
  EXPECT_EQ(opener->picks, 2);
}

TEST_F(MenuTest, SubmenusOpenOnHoverAndCloseWhenThePointerMovesOn)
{
  OpenAt(opener);
  const IRECT more = Popup().ItemRect(0, 3);
  host->Move(more.MW(), more.MH());
  EXPECT_EQ(Popup().NPanels(), 2);
  EXPECT_GE(Popup().PanelRect(1).L, Popup().PanelRect(0).R - 1.f); // beside its item
  const IRECT pick = Popup().ItemRect(0, 2);
  host->Move(pick.MW(), pick.MH());
  EXPECT_EQ(Popup().NPanels(), 1);
}

TEST_F(MenuTest, DismissalPassesNullAndTheMenuStaysInsideTheEditor)
{
  OpenAt(low); // near the bottom-right corner: flipped above and shifted left
  const IRECT r = Popup().PanelRect(0);
  EXPECT_LE(r.B, low->GetRECT().T);
  EXPECT_LE(r.R, static_cast<float>(kEditorW));
  EXPECT_GE(r.L, 0.f);
  host->Key(EKey::Escape);
  EXPECT_TRUE(G().IsPopupMenuCollapsed());
  EXPECT_EQ(low->picks, 1);
  // Escape counts as a pick with a null menu.
  EXPECT_EQ(low->lastPick, nullptr);
}

TEST_F(MenuTest, AMenuTallerThanTheEditorScrolls)
{
  IPopupMenu tall;
  for (int i = 0; i < 30; ++i) tall.AddItem(("Item " + std::to_string(i)).c_str());
  UI([&] { G().CreatePopupMenu(*opener, tall, opener->GetRECT()); });
  EXPECT_EQ(Popup().PanelRect(0).H(), static_cast<float>(kEditorH));
  EXPECT_FALSE(Popup().ItemRect(0, 29).HasArea());
  // Forty notches of -1 scroll down until the last of the 30 items is shown.
  for (int i = 0; i < 40; ++i) host->Wheel(50, 75, -1); // towards the user: down the list
  ASSERT_TRUE(Popup().ItemRect(0, 29).HasArea());
  EXPECT_GE(Popup().ItemRect(0, 29).T, 0.f);
  EXPECT_LE(Popup().ItemRect(0, 29).B, static_cast<float>(kEditorH));
  const std::string path = RenderPath("menu", "scrolled.png");
  if (!path.empty()) host->WritePNG(path, 2.f);
  ClickItem(0, 29);
  EXPECT_EQ(tall.GetChosenItemIdx(), 29);
}
} // namespace edtest
