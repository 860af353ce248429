/*
 * Checks which control index the mouse-over reports at points given in editor pixels, with the
 * editor opened at draw scales 1 and 2, so one table must hold at both scales. It also checks the
 * corner resizer's area, that hidden and disabled controls are passed over, that a press in a gap
 * sends nothing, and a meter label's tooltip.
 */
#include <gtest/gtest.h>

#include "EditorFixture.h"
#include "platform/iplug/graphics/ICornerResizerControl.h"

using namespace iplug::igraphics;

namespace
{
struct Hit
{
  float x, y;
  int idx;
};

// Point -> the control that takes the mouse there, in editor pixels.
const Hit kHits[] = {
  {3, 3, 6},     {7, 5, 11},     {30, 10, 6},    {36, 4, 8},     {119, 4, 6},    {119, 5, 7},    {357, 5, 6},
  {359, 0, 9},   {392, 18, 10},  {459, 29, 10},  {459, 2, 6},    {454, 4, 12},   {466, 10, 6},   {329, 257, 13},
  {381, 300, 6}, {403, 274, 14}, {217, 202, 15}, {70, 175, 39},  {70, 180, 22},  {258, 179, 51}, {258, 180, 16},
  {278, 200, 16}, {86, 180, 23}, {184, 200, 28}, {43, 137, 39},  {200, 70, 39},  {106, 125, 40}, {146, 130, 39},
  {326, 125, 52}, {224, 100, 6}, {242, 243, 17}, {288, 310, 18}, {293, 280, 19}, {33, 192, 20},  {403, 192, 21},
  {372, 198, 60}, {396, 210, 6}, {14, 259, 53},  {154, 263, 54}, {129, 310, 55}, {45, 362, 56},  {137, 362, 57},
  {269, 362, 58}, {414, 415, 59}, {451, 449, 6},
};

class EditorHitTest : public ::testing::TestWithParam<double>
{
protected:
  // The scale is set before opening, so the editor opens at it instead of resizing afterwards.
  EditorHitTest() : s(nullptr, false)
  {
    s.SetGUIScale(GetParam());
    s.Open();
  }

  // Moves the pointer and returns whatever index the UI reports under it.
  int At(float x, float y)
  {
    s.Host().Move(x, y);
    return s.UI().GetMouseOver();
  }

  // True only where the resizer claims the pointer and no control does.
  bool ResizerAt(float x, float y)
  {
    s.Host().Move(x, y);
    return s.UI().GetCornerResizer()->GetMouseIsOver() && s.UI().GetMouseOver() == -1;
  }

  EditorSession s;
};

TEST_P(EditorHitTest, PointsReachTheirControls)
{
  ASSERT_FLOAT_EQ(s.UI().GetDrawScale(), static_cast<float>(GetParam()));
  for (const Hit& h : kHits) EXPECT_EQ(At(h.x, h.y), h.idx) << "(" << h.x << "," << h.y << ")";
  // The bottom-right corner counts: (452, 434) and (467, 449) are inside the resizer and (451,
  // 449) is not.
  EXPECT_TRUE(ResizerAt(452, 434));
  EXPECT_TRUE(ResizerAt(467, 449));
  EXPECT_FALSE(ResizerAt(451, 449));
}

TEST_P(EditorHitTest, HiddenAndDisabledControlsArePassedOver)
{
  s.Host().OnUIThread([&] {
    // These are hidden by parameter index: (184, 200), which reached 28 in the table, now falls
    // through to 24, and (45, 362), which reached 56, falls to 6.
    for (int p : {kMeter_refEBUSL, kMeter_refEBUML, kMeter_refRMS, kMeter_refPEAK}) s.UI().HideControl(p, true);
    s.UI().DisableControl(kSat_stages, true);
  });
  EXPECT_EQ(At(184, 200), 24);
  EXPECT_EQ(At(45, 362), 6);
}

TEST_P(EditorHitTest, PressInTheGapBetweenMonitorButtonsSendsNothing)
{
  // The table maps (278, 200) to control 16, yet a press there must reach neither the plugin nor
  // the host.
  s.Host().Click(278, 200);
  EXPECT_TRUE(s.Plugin().Reports().empty());
  EXPECT_TRUE(s.Host().Host().ParamInforms().empty());
}

TEST_P(EditorHitTest, MeterTypeNameShowsTheSelectorsTooltip)
{
  const int idx = At(120, 130);
  ASSERT_GE(idx, 0);
  EXPECT_EQ(s.UI().GetControl(idx)->GetTooltip(), "Meter mode PEAK/RMS/EBU ML/EBU SL/VU");
}

INSTANTIATE_TEST_SUITE_P(Scales, EditorHitTest, ::testing::Values(1.0, 2.0));
} // namespace
