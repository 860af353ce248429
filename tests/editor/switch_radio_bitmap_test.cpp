/*
 * Tests the switch, radio-button and bitmap controls. SwitchAndRadio drives the full default
 * layout: it approaches each point before clicking and leaves the editor afterwards so pixel reads
 * see no tooltip, then checks plain parameter values and the reports the plugin logs from the UI.
 * Fixture instead installs a layout function that attaches only the controls a test needs over a
 * cleared back buffer, so drawn pixels can be compared with kCleared. FilmStripFrame checks the
 * mapping from value to frame directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "EditorFixture.h"
#include "editor/IBBitmapControlKS.h"
#include "editor/IBRadioButtonsControl.h"
#include "editor/IBSwitchControlKS.h"

using namespace iplug::igraphics;

namespace
{
// Centres of buttons, editor pixels.
constexpr float kBypassX = 429, kBypassY = 290;
// The 2x and 4x buttons share x 355 and are stacked 32 pixels apart.
constexpr float k2xX = 355, k2xY = 273;
constexpr float k4xX = 355, k4xY = 305;

class SwitchAndRadio : public ::testing::Test
{
protected:
  void Click(float x, float y)
  {
    s.Approach(x, y);
    s.Host().Click(x, y);
    s.Host().LeaveEditor(); // no tooltip over the pixels read next
  }

  void DoubleClick(float x, float y)
  {
    s.Approach(x, y);
    // Unlike Click, the pointer stays over the editor; tests that use DoubleClick then read
    // reports, not pixels.
    s.Host().DoubleClick(x, y);
  }

  uint32_t Pixel(float x, float y)
  {
    // Draws first so the pixel reflects the latest state.
    s.Host().DrawFrame();
    return s.Host().ReadPixel(x, y);
  }

  EditorSession s;
};

TEST_F(SwitchAndRadio, SwitchToggles)
{
  Click(kBypassX, kBypassY);
  EXPECT_EQ(s.Plain(kProc_bypass), 1);
  Click(kBypassX, kBypassY);
  EXPECT_EQ(s.Plain(kProc_bypass), 0);
  s.ClearRecords();
  DoubleClick(kBypassX, kBypassY);
  // A double click yields two reports, 1 then 0, so it counts as two toggles.
  EXPECT_EQ(s.Plugin().UIReports(kProc_bypass), (std::vector<double>{1, 0}));
}

TEST_F(SwitchAndRadio, OversamplingButtonsToggle)
{
  // Unlit colours are read before any click, while oversampling is 0.
  const uint32_t unlit2x = Pixel(k2xX, k2xY), unlit4x = Pixel(k4xX, k4xY);
  struct Row
  {
    float x, y;
    double expected;
    bool lit2x, lit4x;
  };
  // Each row is one click and the expected state afterwards. Clicking 4x sets 2, clicking it again
  // turns it back to 0, and clicking 2x sets 1; clicking the other button switches straight over,
  // and clicking the lit one turns it off.
  const Row rows[] = {
    {k4xX, k4xY, 2, false, true}, {k4xX, k4xY, 0, false, false}, {k2xX, k2xY, 1, true, false},
    {k4xX, k4xY, 2, false, true}, {k2xX, k2xY, 1, true, false},  {k2xX, k2xY, 0, false, false},
  };
  for (const Row& r : rows)
  {
    Click(r.x, r.y);
    EXPECT_EQ(s.Plain(kProc_oversampling), r.expected);
    EXPECT_EQ(Pixel(k2xX, k2xY) != unlit2x, r.lit2x) << r.expected;
    EXPECT_EQ(Pixel(k4xX, k4xY) != unlit4x, r.lit4x) << r.expected;
  }
}

TEST_F(SwitchAndRadio, StackedButtonsShareNoRow)
{
  // Rows 289 and 288 sit on the boundary between the stacked buttons. Row 289 belongs to 4x (value
  // 2) and row 288 to 2x (value 1), so no pixel row belongs to both.
  Click(340, 289);
  EXPECT_EQ(s.Plain(kProc_oversampling), 2);
  // Resetting from the host between clicks makes each click start from off.
  s.SetFromHost(kProc_oversampling, 0);
  Click(340, 288);
  EXPECT_EQ(s.Plain(kProc_oversampling), 1);
  s.SetFromHost(kProc_oversampling, 0);
  s.ClearRecords();
  DoubleClick(k2xX, k2xY);
  EXPECT_EQ(s.Plugin().UIReports(kProc_oversampling), (std::vector<double>{1, 0}));
}

TEST_F(SwitchAndRadio, PlainGroupsResendTheLitButton)
{
  // Unlike the oversampling pair, plain groups resend the lit button's value: clicking the already
  // lit "stereo" reports 0.
  Click(268, 200); // monitor "stereo", already lit
  EXPECT_EQ(s.Plugin().UIReports(kMon_mode), (std::vector<double>{0}));
  Click(359, 200); // "side"
  EXPECT_EQ(s.Plain(kMon_mode), 4);
  s.ClearRecords();
  Click(97, 200); // meter display "In"
  Click(97, 200);
  EXPECT_EQ(s.Plugin().UIReports(kMeter_displaymode), (std::vector<double>{0, 0}));
  s.ClearRecords();
  // Clicks in the gaps between buttons must produce no reports at all.
  Click(112, 200); // between "In" and "Out"
  Click(279, 200); // between two monitor buttons
  EXPECT_TRUE(s.Plugin().Reports().empty());
}

TEST(FilmStripFrame, ValueToFrame)
{
  struct Row
  {
    int frames;
    double value;
    int frame;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Each row gives a frame count, a value and the expected 1-based frame. The rows match value ×
  // (frames − 1), rounded to nearest, plus 1, kept within 1..frames, with NaN giving 1. For
  // example, 51 frames at 0.745 gives 37.25, which rounds to 37 and becomes frame 38.
  const Row rows[] = {
    {2, 0, 1},      {2, 0.49, 1},     {2, 0.5, 2},  {2, 1, 2},      {2, 2, 2},        {2, -1, 1},
    {2, nan, 1},    {51, 0.02, 2},    {51, 0.745, 38}, {51, 1, 51}, {51, nan, 1},     {101, 0.004, 1},
    {101, 0.006, 2}, {101, 0.5, 51},  {101, nan, 1}, {1, 0.7, 1},
  };
  for (const Row& r : rows)
    EXPECT_EQ(IBitmapBase::FrameForValue(r.value, r.frames), r.frame) << r.frames << " frames, " << r.value;
}

// What the back buffer holds where nothing is drawn.
constexpr uint32_t kCleared = 0xff000000u;

// Controls alone over the cleared back buffer.
class Fixture : public ::testing::Test
{
protected:
  // Sets the layout function before calling s.Open(), so tests attach their controls through
  // attach.
  void Open(std::function<void(IGraphics&)> attach)
  {
    s.Plugin().mLayoutFunc = [attach](IGraphics* g) {
      // Attaches only while the graphics has no controls, so a repeated layout call does not add
      // them twice.
      if (g->NControls() > 0) return;
      g->EnableMouseOver(true);
      attach(*g);
    };
    s.Open();
  }

  uint32_t Pixel(float x, float y)
  {
    s.Host().DrawFrame();
    return s.Host().ReadPixel(x, y);
  }

  EditorSession s{nullptr, false};
};

TEST_F(Fixture, BitmapControlTakesEveryGestureAndDoesNothing)
{
  IBBitmapControlKS* lamp = nullptr;
  Open([&](IGraphics& g) {
    // The lamp is attached after the switch and covers the point (105,105). Every gesture there
    // therefore hits the lamp, and bypass stays 0.
    g.AttachControl(new IBSwitchControlKS(100, 100, kProc_bypass, g.LoadBitmap("button_onoff.png", 2), true, false));
    lamp = new IBBitmapControlKS(95, 95, g.LoadBitmap("lamp_clip.png", 2));
    g.AttachControl(lamp);
  });
  s.Approach(105, 105);
  s.Host().Click(105, 105);
  s.Approach(105, 105);
  s.Host().DoubleClick(105, 105);
  s.Host().Wheel(105, 105, 1);
  s.Host().Press(105, 105);
  s.Host().Move(105, 90);
  s.Host().Release(105, 90);
  EXPECT_TRUE(s.Plugin().Reports().empty());
  EXPECT_EQ(lamp->GetValue(), 0.0);
  EXPECT_EQ(s.Plain(kProc_bypass), 0);
}

TEST_F(Fixture, BitmapControlDrawsTheFrameOfItsValue)
{
  IBBitmapControlKS* lamp = nullptr;
  Open([&](IGraphics& g) {
    lamp = new IBBitmapControlKS(10, 10, g.LoadBitmap("lamp_clip.png", 2));
    g.AttachControl(lamp);
  });
  // Sets the value on the UI thread, clears the dirty flag, then draws and reads the pixel at
  // (20,20).
  const auto pixelAt = [&](double v) {
    s.Host().OnUIThread([&] {
      lamp->SetValue(v);
      lamp->SetDirty(false);
    });
    return Pixel(20, 20);
  };
  const uint32_t off = pixelAt(0), on = pixelAt(1);
  ASSERT_NE(off, on);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Row
  {
    double v;
    uint32_t expected;
  };
  // Values below 0.5, negatives and NaN show the off frame; 0.5 and above show the on frame.
  for (const Row& r : {Row{0.49, off}, Row{0.5, on}, Row{2, on}, Row{-1, off}, Row{nan, off}})
    EXPECT_EQ(pixelAt(r.v), r.expected) << r.v;
}

TEST_F(Fixture, GroupWithoutAButtonForItsValueDrawsNothing)
{
  Open([&](IGraphics& g) {
    const IBitmap b = g.LoadBitmap("button_meter.png", 2);
    // Three buttons split the 66-pixel-wide group. Setting kMon_mode to 4 is expected to leave
    // both sampled button areas cleared.
    g.AttachControl(new IBRadioButtonsControl3(IRECT(10, 10, 76, 56), kMon_mode, IRECT(10, 10, 32, 56), b,
                                               IRECT(32, 10, 54, 56), b, IRECT(54, 10, 76, 56), b, false));
  });
  // Read before the change, to show that the first button did draw something.
  const uint32_t drawn = Pixel(21, 33);
  s.SetFromHost(kMon_mode, 4);
  EXPECT_NE(drawn, kCleared);
  EXPECT_EQ(Pixel(21, 33), kCleared);
  EXPECT_EQ(Pixel(65, 33), kCleared);
}

TEST_F(Fixture, HoverHighlightUnderTheSwitch)
{
  IBSwitchControlKS* sw = nullptr;
  Open([&](IGraphics& g) {
    sw = new IBSwitchControlKS(100, 100, kProc_bypass, g.LoadBitmap("button_mon_stereomono.png", 2), true, true);
    g.AttachControl(sw);
  });
  // The highlight shows only where the bitmap is not opaque, and faintly.
  const IRECT r = sw->GetRECT();
  const auto grab = [&] {
    s.Host().DrawFrame();
    std::vector<uint32_t> px;
    // Collects every pixel of the switch's rect, row by row.
    for (float y = r.T; y < r.B; y += 1) for (float x = r.L; x < r.R; x += 1) px.push_back(s.Host().ReadPixel(x, y));
    return px;
  };
  const auto plain = grab();
  s.Host().Move(r.MW(), r.MH());
  const auto hovered = grab();
  int changed = 0;
  for (size_t i = 0; i < plain.size(); ++i)
  {
    if (plain[i] == hovered[i]) continue;
    ++changed;
    // In each changed pixel, every colour channel may move by at most 16.
    for (int shift : {16, 8, 0})
      EXPECT_LE(std::abs(static_cast<int>((hovered[i] >> shift) & 0xff) - static_cast<int>((plain[i] >> shift) & 0xff)),
                16);
  }
  EXPECT_GT(changed, 0);
  s.Host().Move(5, 5);
  // Moving the pointer away must restore every pixel.
  EXPECT_EQ(grab(), plain);
}
} // namespace
