#include "EditorFixture.h"
#include "platform/iplug/graphics/ICornerResizerControl.h"

namespace edtest
{
namespace
{
// Overlapping controls: low (0), high over part of it (1), a hidden one over low (2), a
// disabled one alone (3), a disabled one that takes the mouse (4), one that ignores the mouse
// (5) over another (6), one under the corner resizer (7).
class RoutingTest : public EditorTest
{
protected:
  void SetUp() override
  {
    EditorTest::SetUp();
    Open([this](IGraphics& g) {
      Add(g, "low", IRECT(10, 10, 110, 110));
      Add(g, "high", IRECT(60, 60, 160, 110));
      Add(g, "hidden", IRECT(10, 10, 50, 50))->Hide(true);
      Add(g, "disabled", IRECT(120, 10, 160, 50))->SetDisabledState(true);
      Probe* takes = Add(g, "takes", IRECT(10, 115, 50, 140));
      takes->SetDisabledState(true);
      takes->SetWantsMouseWhenDisabled(true);
      Add(g, "ignore", IRECT(60, 115, 100, 140))->SetIgnoreMouse(true);
      Add(g, "under", IRECT(55, 112, 105, 145));
      Add(g, "corner", IRECT(170, 120, 200, 150));
      g.AttachCornerResizer(new ICornerResizerControl(g.GetBounds(), 16.f));
    });
    log.clear();
  }

};
} // namespace

TEST_F(RoutingTest, PressAndHoverGoToTheTopmostControlThatTakesTheMouse)
{
  struct Case
  {
    float x, y;
    const char* pressed;
    int mouseOver; // index of the hovered list control, -1 for none
  };
  const Case cases[] = {
    {30, 30, "low", 0},         // hidden control skipped
    {10, 10, "low", 0},         // left and top edges belong to the rectangle
    {109.9f, 50, "low", 0},
    {110, 50, "", -1},          // the right edge does not
    {80, 80, "high", 1},        // later over earlier
    {60, 60, "high", 1},
    {80, 110, "", -1},          // bottom edge of both
    {140, 30, "", -1},          // disabled
    {30, 120, "takes", 4},      // disabled but takes the mouse
    {80, 120, "under", 6},      // ignore-mouse passes to the control beneath
    {175, 125, "corner", 7},
    {190, 140, "resizer", -1},  // the resizer comes before the list
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
    host->Move(c.x, c.y);
    EXPECT_EQ(G().GetMouseOver(), c.mouseOver);
    log.clear();
    host->Press(c.x, c.y);
    const bool resizer = G().GetResizingInProgress();
    host->Release(c.x, c.y);
    host->AdvanceTime(1.0);
    std::string pressed = resizer ? "resizer" : "";
    for (const std::string& e : log)
      if (e.find(".OnPress") != std::string::npos) pressed = e.substr(0, e.find('.'));
    EXPECT_EQ(pressed, c.pressed);
  }
}

TEST_F(RoutingTest, AnOpenMenuOrTextEntryTakesThePressAndStopsIt)
{
  IPopupMenu menu;
  menu.AddItem("one");
  Probe* low = static_cast<Probe*>(G().GetControl(0));
  UI([&] { G().CreatePopupMenu(*low, menu, IRECT(10, 10, 20, 20)); });
  EXPECT_FALSE(G().IsPopupMenuCollapsed());
  log.clear();
  host->Click(150, 100); // outside the menu, over "high": dismisses only
  EXPECT_TRUE(G().IsPopupMenuCollapsed());
  EXPECT_EQ(log, (Log{"low.OnMenuPick"}));
  EXPECT_EQ(low->lastPick, nullptr);

  Probe* gain = nullptr;
  UI([&] {
    gain = new Probe(log, "gain", IRECT(60, 20, 100, 40), kGain);
    G().AttachControl(gain);
    gain->PromptUserInput();
  });
  ASSERT_TRUE(G().TextEntryOpen());
  log.clear();
  host->AdvanceTime(1.0);
  host->Click(62, 30); // inside the field: caret only
  EXPECT_TRUE(G().TextEntryOpen());
  host->AdvanceTime(1.0);
  host->Click(80, 80); // outside: cancels, "high" sees nothing
  EXPECT_FALSE(G().TextEntryOpen());
  EXPECT_TRUE(log.empty());
}
} // namespace edtest
