#include "EditorFixture.h"

namespace edtest
{
namespace
{
class MouseTest : public EditorTest
{
protected:
  void SetUp() override
  {
    EditorTest::SetUp();
    Open([this](IGraphics& g) {
      a = Add(g, "a", IRECT(10, 10, 60, 60));
      b = Add(g, "b", IRECT(100, 10, 150, 60));
      single = Add(g, "single", IRECT(10, 80, 60, 130));
      single->SetDblAsSingleClick(true);
      a->SetTooltip("Tip of a");
    });
    log.clear();
  }
  Probe* a = nullptr;
  Probe* b = nullptr;
  Probe* single = nullptr;
};
} // namespace

TEST_F(MouseTest, ThePressedControlCapturesMovesAndTheRelease)
{
  host->Press(20, 20);
  host->Move(25, 17);
  host->Move(120, 30); // over b, still a's drag
  host->Move(120, 30); // no movement: no call
  host->Release(120, 30);
  EXPECT_EQ(log, (Log{"a.OnPress", "a.OnDragBy", "a.OnDragBy", "a.OnRelease"}));
  EXPECT_EQ(a->drags, (std::vector<float>{5, -3, 95, 13}));
  // Window pixels are divided by the draw scale: deltas stay in editor pixels.
  UI([&] { G().Resize(kEditorW, kEditorH, 2.f); });
  a->drags.clear();
  host->AdvanceTime(1.0);
  host->Press(20, 20);
  host->Move(30, 25);
  host->Release(30, 25);
  EXPECT_EQ(a->drags, (std::vector<float>{10, 5}));
}

TEST_F(MouseTest, DoubleClickWithinHalfASecondAndFourWindowPixels)
{
  struct Case
  {
    const char* what;
    double dt;
    float dx;      // window pixels between the presses (scale 1)
    bool right2;   // second press with the right button
    float x2;      // second press on another control when not 0
    Log expected;
  };
  const Case cases[] = {
    {"quick", 0.2, 0, false, 0, {"a.OnPress", "a.OnRelease", "a.OnDoubleClick", "a.OnRelease"}},
    {"at 500 ms", 0.5, 0, false, 0, {"a.OnPress", "a.OnRelease", "a.OnDoubleClick", "a.OnRelease"}},
    {"too slow", 0.6, 0, false, 0, {"a.OnPress", "a.OnRelease", "a.OnPress", "a.OnRelease"}},
    {"4 pixels", 0.1, 4, false, 0, {"a.OnPress", "a.OnRelease", "a.OnDoubleClick", "a.OnRelease"}},
    {"5 pixels", 0.1, 5, false, 0, {"a.OnPress", "a.OnRelease", "a.OnPress", "a.OnRelease"}},
    {"other button", 0.1, 0, true, 0, {"a.OnPress", "a.OnRelease", "a.OnPressRight", "a.OnRelease"}},
    {"other control", 0.1, 0, false, 120, {"a.OnPress", "a.OnRelease", "b.OnPress", "b.OnRelease"}},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.what);
    host->AdvanceTime(5.0);
    log.clear();
    host->Click(30, 30);
    host->AdvanceTime(c.dt);
    IMouseMod mod;
    if (c.right2) mod.R = true;
    const float x = c.x2 != 0 ? c.x2 : 30 + c.dx;
    host->Click(x, 30, mod);
    EXPECT_EQ(log, c.expected);
  }
  // A third quick press starts a new sequence; flagged controls get a press.
  host->AdvanceTime(5.0);
  log.clear();
  host->Click(30, 30);
  host->Click(30, 30);
  host->Click(30, 30);
  host->Click(30, 90);
  host->Click(30, 90);
  EXPECT_EQ(log, (Log{"a.OnPress", "a.OnRelease", "a.OnDoubleClick", "a.OnRelease", "a.OnPress", "a.OnRelease",
                      "single.OnPress", "single.OnRelease", "single.OnPress", "single.OnRelease"}));
}

TEST_F(MouseTest, WheelNotchesKeepTheirSign)
{
  host->Wheel(30, 30, 1);
  host->Wheel(30, 30, -2);
  host->Wheel(80, 80, 1); // over nothing
  EXPECT_EQ(log, (Log{"a.OnWheel+1", "a.OnWheel-2"}));
}

TEST_F(MouseTest, HoverEveryMoveInsideLeaveOnChangeAndOnLeavingTheEditor)
{
  host->Move(20, 20);
  host->Move(21, 20);
  EXPECT_TRUE(a->GetMouseIsOver());
  host->Move(120, 20);
  host->Move(80, 20); // between the two
  host->Move(120, 20);
  host->LeaveEditor();
  EXPECT_EQ(log, (Log{"a.OnHover", "a.OnHover", "a.OnLeave", "b.OnHover", "b.OnLeave", "b.OnHover", "b.OnLeave"}));
  EXPECT_FALSE(a->GetMouseIsOver());
  EXPECT_EQ(G().GetMouseOver(), -1);
  // No hover while a button is held, none with mouse-over off.
  log.clear();
  host->Press(20, 20);
  host->Move(120, 20);
  host->Release(120, 20);
  UI([&] { G().EnableMouseOver(false); });
  host->Move(20, 20);
  EXPECT_EQ(log, (Log{"a.OnPress", "a.OnDragBy", "a.OnRelease"}));
}

TEST_F(MouseTest, TooltipAfterHalfASecondOfRestHiddenByPressWheelLeaveOrSwitchingOff)
{
  // The tip opens below and right of the pointer, over the black background at (75, 50).
  auto tipShown = [&] {
    host->DrawFrame();
    return host->ReadPixel(75, 50) != 0xFF000000u;
  };
  auto rest = [&](double seconds) {
    host->Move(20, 20);
    host->AdvanceTime(seconds);
  };
  host->AdvanceTime(1.0);
  rest(0.4);
  EXPECT_FALSE(tipShown());
  host->AdvanceTime(0.2); // 0.6 s at rest
  EXPECT_TRUE(tipShown());
  rest(0.1); // moving on the same control keeps it
  EXPECT_TRUE(tipShown());
  const std::string path = RenderPath("mouse", "tooltip.png");
  if (!path.empty()) host->WritePNG(path, 2.f);
  host->Click(20, 20);
  EXPECT_FALSE(tipShown());

  host->LeaveEditor();
  rest(1.0);
  EXPECT_TRUE(tipShown());
  host->Wheel(20, 20, 1);
  EXPECT_FALSE(tipShown());

  host->LeaveEditor();
  rest(1.0);
  EXPECT_TRUE(tipShown());
  host->LeaveEditor();
  EXPECT_FALSE(tipShown());

  UI([&] { G().EnableTooltips(false); });
  rest(1.0);
  EXPECT_FALSE(tipShown());
  UI([&] { G().EnableTooltips(true); });
  rest(1.0);
  EXPECT_TRUE(tipShown());
  UI([&] { G().EnableTooltips(false); });
  EXPECT_FALSE(tipShown());
}
} // namespace edtest
