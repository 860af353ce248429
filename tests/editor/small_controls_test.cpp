/*
 * Tests the editor's small controls through an EditorSession that drives a simulated host: the
 * update button's hover drawing and ignored gestures, which button ids send a message when
 * clicked, the six hidden parameter holders at indices 0–5, hidden click areas, and the level
 * read-outs. Mouse input goes through Host(), while direct control calls run inside OnUIThread.
 * Results are read back as pixels or as the message list from SentFromUI. Tests that compare
 * messages call ClearRecords first, so only the messages sent by the gesture under test are
 * counted.
 */
#include <gtest/gtest.h>

#include "EditorFixture.h"
#include "PanelProbe.h"
#include "editor/HiddenControls.h"
#include "editor/IBUpdateControlKS.h"
#include "editor/IVTextControlKS.h"
#include "platform/iplug/graphics/ICornerResizerControl.h"

using namespace iplug::igraphics;

namespace
{
// Index 12 of the default layout holds the update button, which the test checks against the
// plugin's mUpdateControlIdx.
constexpr int kUpdateIdx = 12;
// A point inside the button's rect (454,4)-(466,28), used both for hovering and for reading
// pixels.
constexpr float kUpdateX = 460.f, kUpdateY = 16.f;

TEST(UpdateButton, HoverFramesValueAndInertGestures)
{
  EditorSession s;
  auto* button = s.ControlAs<IBUpdateControlKS>(kUpdateIdx);
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->GetRECT(), IRECT(454, 4, 466, 28));
  EXPECT_EQ(button->GetTooltip(), "Click to check for updates");
  EXPECT_EQ(s.Plugin().mUpdateControlIdx, kUpdateIdx);
  // A frame is drawn before each read so the pixel reflects the current hover state.
  auto probe = [&] {
    s.Host().DrawFrame();
    return s.Host().ReadPixel(kUpdateX, kUpdateY);
  };
  // Baseline pixel, taken while the pointer is away from the button.
  const uint32_t frame1 = probe();

  s.Host().Move(kUpdateX, kUpdateY);
  EXPECT_TRUE(button->IsHovered());
  const uint32_t frame2 = probe();
  EXPECT_NE(frame2, frame1);
  // Moving off the button must bring back exactly the unhovered pixel.
  s.Host().Move(300, 300);
  EXPECT_EQ(probe(), frame1);

  // What the idle tick writes to flag an available update changes nothing.
  s.Host().OnUIThread([&] { s.UI().GetControl(kUpdateIdx)->AcceptValue(1.0, 0); });
  // Clearing the dirty flag keeps the value write from forcing a redraw, so the pixel check that
  // follows sees only what the value itself would change.
  s.Host().OnUIThread([&] { s.UI().GetControl(kUpdateIdx)->SetDirty(false); });
  // The value stays 0 after AcceptValue(1.0), so the button ignores values written to it.
  EXPECT_EQ(button->GetValue(), 0.0);
  EXPECT_EQ(probe(), frame1);

  // Wheel, drag and release must all leave SentFromUI empty.
  s.Host().Wheel(kUpdateX, kUpdateY, 1.f);
  s.Host().OnUIThread([&] {
    button->OnDragBy(kUpdateX, kUpdateY, 3.f, 3.f, {});
    button->OnRelease(kUpdateX, kUpdateY, {});
  });
  EXPECT_TRUE(SentFromUI(s.Plugin()).empty());
}

TEST(UpdateButton, OnlyMinusOneIsOff)
{
  struct Row
  {
    int id;
    std::vector<int> sent;
  };
  // Each row pairs an id with what one click should send: -1 sends nothing, while -2 and 32 are
  // sent as they are.
  for (const Row& row : {Row{-1, {}}, Row{-2, {-2}}, Row{32, {32}}})
  {
    EditorSession s;
    s.Host().OnUIThread([&] {
      // Placed at (10,10) so that the click at (15,20) lands inside it.
      auto* button = new IBUpdateControlKS(10, 10, s.UI().LoadBitmap("iconupdateavailable.png", 2), row.id);
      s.UI().AttachControl(button);
    });
    // Records are cleared after attaching, so only the click's messages are compared.
    s.ClearRecords();
    s.Host().Click(15, 20);
    EXPECT_EQ(SentFromUI(s.Plugin()), row.sent) << row.id;
  }
}

TEST(HiddenParameterControls, HoldTheirParametersAndTakeNoMouse)
{
  EditorSession s;
  // Layout indices 0–5 hold hidden controls bound to these parameters, and expected lists their
  // starting values in the same order.
  const int params[] = {kGUI_scale, kGUI_tooltips, kGUI_updatecheck, kGUI_hideknobtext, kProc_clipposition,
                        kProc_forcemono};
  const double expected[] = {0.2, 1, 1, 0, 0, 0};
  for (int i = 0; i < 6; ++i)
  {
    auto* c = s.ControlAs<IVParameterControlHiddenKS>(i);
    ASSERT_NE(c, nullptr) << i;
    EXPECT_EQ(c->GetParamIdx(), params[i]);
    EXPECT_DOUBLE_EQ(c->GetValue(), expected[i]) << i;
    // An empty rect means the control covers no screen area.
    EXPECT_EQ(c->GetRECT(), IRECT());
  }

  // A change from the host still reaches a hidden control's value.
  s.SetFromHost(kProc_forcemono, 1.0);
  EXPECT_EQ(s.Control(5)->GetValue(), 1.0);

  // Every point of the editor reaches something else: a later control, or the resizer.
  const IRECT corner = s.UI().GetCornerResizer()->GetRECT();
  // Samples the editor on a 2-pixel grid offset by half a pixel. Every point outside the corner
  // resizer must hover a control with index 6 or higher, so the hidden controls at 0–5 never take
  // the mouse.
  for (float y = 0.5f; y < 450.f; y += 2.f)
    for (float x = 0.5f; x < 468.f; x += 2.f)
    {
      s.Host().OnUIThread([&] { s.UI().OnMouseMove(x, y, {}); });
      if (corner.Contains(x, y)) continue;
      ASSERT_GE(s.UI().GetMouseOver(), 6) << x << "," << y;
    }
}

TEST(ClickAreas, NegativeIdsAreOff)
{
  EditorSession s;
  s.Host().OnUIThread([&] {
    // A -2 area at (0,0)-(5,5) and an id 0 area beside it. The single 0 expected afterwards shows
    // that id 0 sends and the negative id does not.
    s.UI().AttachControl(new IVClickControlHiddenKS(IRECT(0, 0, 5, 5), -2));
    s.UI().AttachControl(new IVClickControlHiddenKS(IRECT(5, 0, 10, 5), 0));
  });
  s.ClearRecords();
  s.Host().Click(2, 2);
  s.Host().Click(7, 2);
  EXPECT_EQ(SentFromUI(s.Plugin()), std::vector<int>{0});
}

class ReadOuts : public ::testing::Test
{
protected:
  // Returns the layout control at idx as a read-out; each test asserts it is non-null before using
  // it.
  IVTextControlKS* ReadOut(int idx) { return s.ControlAs<IVTextControlKS>(idx); }
  EditorSession s;
};

TEST_F(ReadOuts, SameTextStaysCleanNewTextRedraws)
{
  // Index 31 is a read-out that starts out showing "-INF".
  IVTextControlKS* held = ReadOut(31);
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(held->GetStr(), "-INF");
  s.Host().DrawFrame();
  ASSERT_FALSE(held->IsDirty());

  s.Host().OnUIThread([&] { held->SetTextIfChanged("-INF"); });
  EXPECT_FALSE(held->IsDirty());
  // DrawFrame returns the redrawn window rect; zero area means that setting unchanged text redrew
  // nothing.
  const WindowRect none = s.Host().DrawFrame();
  EXPECT_EQ(none.w * none.h, 0);

  // Digest of the read-out's pixels before the text changes, compared again after the redraw.
  const uint64_t before = AreaDigest(s.Host(), held->GetRECT());
  s.Host().OnUIThread([&] { held->SetTextIfChanged("-1.0"); });
  EXPECT_TRUE(held->IsDirty());
  const WindowRect drawn = s.Host().DrawFrame();
  EXPECT_GT(drawn.w * drawn.h, 0);
  EXPECT_EQ(held->GetStr(), "-1.0");
  EXPECT_EQ(held->GetRECT(), IRECT(43, 137, 79, 149));
  EXPECT_NE(AreaDigest(s.Host(), held->GetRECT()), before);
  EXPECT_TRUE(SentFromUI(s.Plugin()).empty());
}

TEST_F(ReadOuts, PressesPassThroughToTheFace)
{
  // Points lying on the six read-outs; at each one, the control under the mouse must not be a
  // read-out.
  const float points[][2] = {{61, 143}, {127, 145}, {181, 143}, {281, 143}, {347, 145}, {401, 143}};
  for (const auto& p : points)
  {
    s.Host().Move(p[0], p[1]);
    EXPECT_FALSE(dynamic_cast<IVTextControlKS*>(s.UI().GetControl(s.UI().GetMouseOver())));
  }
  s.Host().Click(61, 143);
  // A click at the first read-out's point reaches the face beneath it, which sends
  // kAct_meterreset.
  EXPECT_EQ(SentFromUI(s.Plugin()), std::vector<int>{kAct_meterreset});

  // In the layout the faces lie above the read-outs; a read-out above a click area shows that
  // it passes the press on by itself.
  s.Host().OnUIThread([&] {
    // The read-out is attached after the click area and covers the same rect, so it is the later
    // control over that spot.
    s.UI().AttachControl(new IVClickControlHiddenKS(IRECT(0, 430, 40, 450), kAct_titleclick));
    s.UI().AttachControl(new IVTextControlKS(IRECT(0, 430, 40, 450), "-3.0", kDefaultValueText, COLOR_TRANSPARENT,
                                             false));
  });
  s.ClearRecords();
  s.Host().AdvanceTime(1.0);
  s.Host().Click(20, 440);
  EXPECT_EQ(SentFromUI(s.Plugin()), std::vector<int>{kAct_titleclick});
}
} // namespace
