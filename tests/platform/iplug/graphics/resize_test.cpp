/*
 * Checks the corner resizer and editor rescaling. It covers the order of control callbacks on
 * attach and on resize, clamping of the scale to its constraints, the window size for a given
 * scale, and pointer drags in scale and size modes. LoggingResizer writes its callbacks into the
 * shared log and forwards scale and bounds changes to the base control, so its entries can be
 * ordered against the probes' entries.
 */
#include "EditorFixture.h"
#include "platform/iplug/graphics/ICornerResizerControl.h"

namespace edtest
{
namespace
{
class LoggingResizer : public ICornerResizerControl
{
public:
  LoggingResizer(Log& l, const IRECT& bounds) : ICornerResizerControl(bounds, 16.f), log(l) {}
  void OnInit() override { log.push_back("resizer.OnInit"); }
  void OnScaleChanged() override
  {
    log.push_back("resizer.OnScaleChanged");
    ICornerResizerControl::OnScaleChanged();
  }
  void OnBoundsChanged() override
  {
    log.push_back("resizer.OnBoundsChanged");
    ICornerResizerControl::OnBoundsChanged();
  }
  Log& log;
};

class ResizeTest : public EditorTest
{
protected:
  void OpenWithResizer(EUIResizerMode mode = EUIResizerMode::Scale)
  {
    Open([this, mode](IGraphics& g) {
      Add(g, "a", IRECT(10, 10, 50, 50));
      Add(g, "b", IRECT(60, 10, 90, 50));
      resizer = new LoggingResizer(log, g.GetBounds());
      // Built from the editor bounds with size 16, the resizer's rect already sits in the
      // bottom-right corner.
      EXPECT_EQ(resizer->GetRECT(), IRECT(185, 135, 199, 149)); // inset before attaching
      g.AttachCornerResizer(resizer, mode, true);
      // The maximum is 3 and the minimum 0.5, as GetMaxScale and GetMinScale confirm below.
      g.SetScaleConstraints(3.f, 0.5f);
    });
  }
  LoggingResizer* resizer = nullptr;
};
} // namespace

TEST_F(ResizeTest, AttachingAndResizingCallTheControlsInOrderAndLayOutAgain)
{
  OpenWithResizer();
  EXPECT_EQ(log, (Log{"a.OnInit", "b.OnInit", "resizer.OnInit", "resizer.OnBoundsChanged", "resizer.OnScaleChanged"}));
  EXPECT_EQ(resizer->GetRECT(), IRECT(185, 135, 199, 149));
  log.clear();
  plugin->log.clear();
  UI([&] { G().Resize(kEditorW, kEditorH, 1.5f); });
  // On a rescale the resizer hears of the scale first and of its bounds last, with the list
  // controls in between; the layout callback then runs once.
  EXPECT_EQ(log, (Log{"resizer.OnScaleChanged", "a.OnScaleChanged", "b.OnScaleChanged", "a.OnBoundsChanged",
                      "b.OnBoundsChanged", "resizer.OnBoundsChanged"}));
  EXPECT_EQ(plugin->log, (Log{"layout"}));
  // 200 editor pixels at a scale of 1.5 give a 300-pixel window.
  EXPECT_EQ(host->Window()->Width(), 300);
  // No change: nothing at all. Out of the limits: clamped.
  log.clear();
  UI([&] { G().Resize(kEditorW, kEditorH, 1.5f); });
  EXPECT_TRUE(log.empty());
  UI([&] { G().Resize(kEditorW, kEditorH, 7.f); });
  EXPECT_EQ(G().GetDrawScale(), 3.f);
  UI([&] { G().Resize(kEditorW, kEditorH, 0.1f); });
  EXPECT_EQ(G().GetDrawScale(), 0.5f);
  EXPECT_EQ(G().GetMinScale(), 0.5f);
  EXPECT_EQ(G().GetMaxScale(), 3.f);
}

TEST(WindowSize, EditorPixelsTimesScaleRoundedHalfUp)
{
  struct Case
  {
    float scale;
    int w, h;
  };
  // Half-up rounding shows where the product is not whole: 450 * 1.25 = 562.5 becomes 563, and 450
  // * 0.75 = 337.5 becomes 338.
  const Case cases[] = {{0.5f, 234, 225},  {0.75f, 351, 338},  {1.f, 468, 450},    {1.25f, 585, 563},
                        {1.5f, 702, 675},  {2.f, 936, 900},    {2.5f, 1170, 1125}, {3.f, 1404, 1350}};
  for (const Case& c : cases)
  {
    EXPECT_EQ(IGraphics::WindowPixels(468, c.scale), c.w) << c.scale;
    EXPECT_EQ(IGraphics::WindowPixels(450, c.scale), c.h) << c.scale;
  }
}

TEST_F(ResizeTest, DraggingTheResizerRescalesOncePerFrameInHundredths)
{
  OpenWithResizer();
  // The press at (192, 142) lies inside the resizer's rect (185, 135, 199, 149).
  host->Press(192, 142);
  EXPECT_TRUE(G().GetResizingInProgress());
  host->Move(212, 150); // 20 window pixels right, 8 down: + max(20 / 200, 8 / 150) = + 0.10
  host->Move(222, 150); // the last move before the frame counts: + 30 / 200 = 0.15
  EXPECT_EQ(G().GetDrawScale(), 1.f);
  host->DrawFrame();
  EXPECT_FLOAT_EQ(G().GetDrawScale(), 1.15f);
  // One rescale per frame, however many moves came before it.
  EXPECT_EQ(host->Window()->Resizes().size(), 1u);
  // The harness's editor pixels are at the new scale now: 223.3 window pixels, + 0.1565.
  host->Move(223.3f / 1.15f, 142 / 1.15f);
  host->DrawFrame();
  // 1 + 0.1565 is kept in hundredths, as 1.16.
  EXPECT_FLOAT_EQ(G().GetDrawScale(), 1.16f);
  host->Release(223.3f / 1.15f, 142 / 1.15f);
  EXPECT_FALSE(G().GetResizingInProgress());
  // The release adds the second window resize.
  EXPECT_EQ(host->Window()->Resizes().size(), 2u);
  // Far beyond the limit: clamped to 3.
  host->AdvanceTime(1.0);
  host->Press(G().Width() - 4.f, G().Height() - 4.f);
  host->Move(2000, 2000);
  host->DrawFrame();
  host->Release(2000, 2000);
  // Starting from the far corner, the large drag passes the maximum, so the scale stops at 3.
  EXPECT_EQ(G().GetDrawScale(), 3.f);
  // A double click returns to the initial size.
  host->AdvanceTime(1.0);
  host->DoubleClick(G().Width() - 4.f, G().Height() - 4.f);
  host->DrawFrame();
  EXPECT_EQ(G().GetDrawScale(), 1.f);
  EXPECT_EQ(G().Width(), kEditorW);
}

TEST_F(ResizeTest, SizeModeFollowsThePointerWithinTheSizeLimits)
{
  OpenWithResizer(EUIResizerMode::Size);
  // Going by the results below, width is limited to 100..250 and height to 100..160.
  UI([&] { G().SetSizeConstraints(100, 250, 100, 160); });
  host->Press(192, 142);
  host->Move(222, 172);
  host->DrawFrame();
  // A drag of 30 each way gives a width of 230, within 250, and a height of 180, clamped to 160;
  // the scale stays at 1.
  EXPECT_EQ(G().Width(), 230);
  EXPECT_EQ(G().Height(), 160);
  EXPECT_EQ(G().GetDrawScale(), 1.f);
  // The resizer follows the new corner: 230 - 15 = 215 and 160 - 15 = 145.
  EXPECT_EQ(resizer->GetRECT(), IRECT(215, 145, 229, 159)); // back in the corner
  host->Release(222, 172);
}
} // namespace edtest
