/*
 * Checks how control values map to frames of a bitmap strip and how those frames paint at several
 * scales. It also checks that overlapping controls draw in attach order and that partial redraws
 * of dirty areas leave every pixel as a full redraw would. Tests open the editor with their own
 * layout through the fixture, draw into the host's back buffer and read its pixels. When a render
 * folder is set, some tests also write PNGs for viewing.
 */
#include <cmath>

#include "EditorFixture.h"
#include "platform/iplug/graphics/IBitmapBase.h"

namespace edtest
{
namespace
{
class StripControl : public IControl, public IBitmapBase
{
public:
  // The control is exactly one frame in size, so each 8 x 8 frame covers the whole control.
  StripControl(float x, float y, const IBitmap& bitmap)
    : IControl(IRECT::MakeXYWH(x, y, static_cast<float>(bitmap.FW()), static_cast<float>(bitmap.FH()))),
      IBitmapBase(bitmap)
  {
  }
  void Paint(IGraphics& g) override { DrawBitmap(g, *this); }
};

class DrawingTest : public EditorTest
{
protected:
  // Draws everything anew and tells whether that changed any pixel of the partial frames.
  bool PartialEqualsFull()
  {
    // Snapshot of the last partial frame. Every control is then marked dirty and drawn again so
    // the two buffers can be compared.
    const std::vector<uint32_t> partial = host->BackBufferPixels();
    UI([&] { G().SetAllControlsDirty(); });
    host->DrawFrame();
    return partial == host->BackBufferPixels();
  }
};
} // namespace

TEST(FrameMapping, ValueToFrameForEveryStripLength)
{
  // The table below expects values below 0, NaN and minus infinity to give frame 1, and values
  // above 1 or plus infinity to give the last frame.
  const double values[] = {0, 0.004, 0.005, 0.5, 1, -0.2, 1.3, NAN, HUGE_VAL, -HUGE_VAL};
  struct Row
  {
    int n;
    int frames[10];
  };
  // Within range the expected frames follow round(value * (N - 1)) + 1 with halves rounded up. For
  // N = 101, 0.005 gives 0.5, rounded to 1, so frame 2, while 0.004 stays on frame 1. For N = 51,
  // 0.5 gives 25, so frame 26.
  const Row rows[] = {
    {1, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
    {2, {1, 1, 1, 2, 2, 1, 2, 1, 2, 1}},
    {5, {1, 1, 1, 3, 5, 1, 5, 1, 5, 1}},
    {51, {1, 1, 1, 26, 51, 1, 51, 1, 51, 1}},
    {101, {1, 1, 2, 51, 101, 1, 101, 1, 101, 1}},
  };
  for (const Row& r : rows)
    for (int i = 0; i < 10; ++i)
      EXPECT_EQ(IBitmapBase::FrameForValue(values[i], r.n), r.frames[i]) << "N " << r.n << ", value " << values[i];
}

TEST_F(DrawingTest, FramesOfAStripShowNoNeighbourAtAnyScale)
{
  StripControl* strip = nullptr;
  Open([&](IGraphics& g) {
    strip = new StripControl(20, 20, g.LoadBitmap("strip.png", 5));
    g.AttachControl(strip);
  });
  ASSERT_EQ(strip->GetBitmap().FW(), 8);
  ASSERT_EQ(strip->GetBitmap().FH(), 8);
  for (float scale : {0.5f, 1.f, 1.25f, 2.f, 3.f})
    for (int frame = 1; frame <= 5; ++frame)
    {
      SCOPED_TRACE("scale " + std::to_string(scale) + ", frame " + std::to_string(frame));
      UI([&] {
        G().Resize(kEditorW, kEditorH, scale);
        // Value (frame - 1) / 4 puts frames 1 to 5 at 0, 0.25, 0.5, 0.75 and 1.
        strip->SetValue((frame - 1) / 4.0);
        strip->SetDirty(false);
      });
      host->DrawFrame();
      const std::vector<uint32_t> px = host->BackBufferPixels();
      const int w = G().WindowWidth();
      int wrong = 0;
      // Only the strip's area is checked, scaled to window pixels, e.g. 40 to 55 at scale 2. Any
      // pixel not of this frame's colour, a neighbour's included, counts as wrong.
      for (int y = static_cast<int>(20 * scale); y < static_cast<int>(28 * scale); ++y)
        for (int x = static_cast<int>(20 * scale); x < static_cast<int>(28 * scale); ++x)
          wrong += px[static_cast<size_t>(y) * w + x] != StripColor(frame);
      EXPECT_EQ(wrong, 0);
      if (frame == 5 && !RenderPath("drawing", "").empty())
        host->WritePNG(RenderPath("drawing", "strip-scale-" + std::to_string(scale).substr(0, 4) + ".png"), scale);
    }
}

TEST_F(DrawingTest, LaterControlsDrawOverEarlierOnes)
{
  Open([&](IGraphics& g) {
    Add(g, "red", IRECT(10, 10, 60, 60), kNoParameter, IColor(255, 255, 0, 0));
    Add(g, "green", IRECT(40, 40, 90, 90), kNoParameter, IColor(255, 0, 255, 0));
  });
  EXPECT_EQ(host->ReadPixel(20, 20), 0xFFFF0000u);
  EXPECT_EQ(host->ReadPixel(50, 50), 0xFF00FF00u);
  EXPECT_EQ(host->ReadPixel(100, 100), 0xFF000000u); // cleared to opaque black
}

TEST_F(DrawingTest, PartialRedrawsGiveTheFullRendersPixels)
{
  Probe *back = nullptr, *a = nullptr, *b = nullptr, *readout = nullptr;
  Open([&](IGraphics& g) {
    back = Add(g, "back", IRECT(0, 0, kEditorW, kEditorH), kNoParameter, IColor(255, 40, 40, 60));
    a = Add(g, "a", IRECT(20, 20, 80, 80), kNoParameter, IColor(255, 200, 30, 30));
    b = Add(g, "b", IRECT(60, 60, 120, 120), kNoParameter, IColor(255, 30, 200, 30));
    readout = Add(g, "readout", IRECT(140, 30, 150, 40), kNoParameter, IColor(255, 30, 30, 200));
  });
  (void)back;
  struct Step
  {
    const char* what;
    std::function<void()> change;
  };
  // Each step changes what some control draws. After each step the frame must be partial and must
  // match a full redraw.
  const Step steps[] = {
    {"hide b", [&] { b->Hide(true); }},
    {"show b", [&] { b->Hide(false); }},
    {"disable a", [&] { a->SetDisabledState(true); }},
    {"read-out wider than its control", [&] {
       readout->readout = "-144.0 dB";
       readout->SetDirty(false);
     }},
    {"read-out gone", [&] {
       readout->readout.clear();
       readout->SetDirty(false);
     }},
    {"enable a, move nothing else", [&] { a->SetDisabledState(false); }},
  };
  for (const Step& s : steps)
  {
    SCOPED_TRACE(s.what);
    UI(s.change);
    const WindowRect drawn = host->DrawFrame();
    EXPECT_GT(drawn.w, 0);
    EXPECT_LT(drawn.w * drawn.h, kEditorW * kEditorH); // a partial frame
    EXPECT_TRUE(PartialEqualsFull());
  }
  // The read-out's text reached beyond its 10-pixel control while it was shown.
  UI([&] {
    readout->readout = "-144.0 dB";
    readout->SetDirty(false);
  });
  const WindowRect drawn = host->DrawFrame();
  // A redrawn width above 30 shows that the dirty area follows the text rather than the control's
  // own bounds.
  EXPECT_GT(drawn.w, 30);
  const std::string path = RenderPath("drawing", "partial-frames.png");
  if (!path.empty()) host->WritePNG(path, 2.f);
  // Nothing dirty: nothing drawn.
  const WindowRect again = host->DrawFrame();
  EXPECT_EQ(again.w, 0) << again.x << " " << again.y << " " << again.h;
}
} // namespace edtest
