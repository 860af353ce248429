/*
 * Checks that the library's embedded bitmaps and fonts load through the graphics object's loaders
 * with the frame counts and sizes the layout uses. It can also render a sample panel from them.
 * The fixture swaps the plugin's graphics factory for a 468 by 450 one that reads the embedded
 * resources, then opens the editor before each test.
 */
#include <gtest/gtest.h>

#include "EditorFixture.h"
#include "platform/iplug/graphics/IBitmapBase.h"
#include "resources/EmbeddedResources.h"

namespace edtest
{
namespace
{
class Picture : public IControl, public IBitmapBase
{
public:
  // The control is one frame in size, and its value picks the frame that is drawn.
  Picture(float x, float y, const IBitmap& b, double value)
    : IControl(IRECT::MakeXYWH(x, y, static_cast<float>(b.FW()), static_cast<float>(b.FH()))), IBitmapBase(b)
  {
    SetValue(value);
  }
  void Paint(IGraphics& g) override { DrawBitmap(g, *this); }
};

// The library's own resources, through the graphics object's loaders.
class EmbeddedResourcesTest : public EditorTest
{
protected:
  void SetUp() override
  {
    EditorTest::SetUp();
    plugin->mMakeGraphicsFunc = [this] {
      // 468 by 450 matches the one-frame background bitmap checked below.
      return new IGraphics(*plugin, 468, 450, 60, 1.f, &ombrelnogpu::EmbeddedResources());
    };
    // A failed open here is fatal, so the test body does not run.
    ASSERT_TRUE(host->OpenEditor());
  }
};
} // namespace

TEST_F(EmbeddedResourcesTest, EveryBitmapAndFontOfTheLayoutLoads)
{
  struct Bitmap
  {
    const char* name;
    int frames, fw, fh;
  };
  const Bitmap bitmaps[] = {
    {"BG_default.png", 1, 468, 450},          {"button_previous.png", 2, 23, 23},
    {"button_next.png", 2, 23, 23},           {"pluginmenu.png", 2, 23, 23},
    {"iconupdateavailable.png", 2, 12, 24},   {"button_2xOS.png", 2, 52, 32},
    {"button_2xOS1.png", 2, 52, 32},          {"button_bypass.png", 2, 52, 32},
    {"button_mon_stereomono.png", 2, 33, 21}, {"button_mon_mode.png", 2, 19, 44},
    {"button_onoff.png", 2, 19, 21},          {"knob_small_white.png", 101, 42, 42},
    {"lamp_clip.png", 2, 20, 20},             {"knob_small_red.png", 101, 30, 30},
    {"knob_small_blue.png", 101, 30, 30},     {"button_link.png", 2, 17, 15},
    {"button_meter.png", 2, 22, 46},          {"knob_mini_black.png", 101, 24, 24},
    {"VUbase.png", 1, 199, 130},              {"VU_off.png", 1, 199, 130},
    {"lamp_vu.png", 2, 18, 18},               {"VUneedle1.png", 51, 199, 130},
    {"VUneedle.png", 51, 199, 130},           {"VUglass.png", 1, 199, 130},
    {"drop_chmode.png", 5, 67, 22},           {"drop_sat_tube.png", 4, 50, 24},
    {"knob_sat_stage.png", 5, 54, 54},        {"knob_med_black.png", 51, 54, 54},
    {"knob_med_blue.png", 51, 54, 54},        {"knob_med_red.png", 51, 54, 54},
    {"button_resize.png", 2, 16, 16},
  };
  // Guards the list against a lost or duplicated row.
  ASSERT_EQ(std::size(bitmaps), 31u);
  UI([&] {
    for (const Bitmap& b : bitmaps)
    {
      // Each row's full height must be its frame height times its frames, e.g. 101 frames of 42
      // give 4242.
      const IBitmap bitmap = G().LoadBitmap(b.name, b.frames);
      EXPECT_TRUE(bitmap.IsValid()) << b.name;
      EXPECT_EQ(bitmap.FW(), b.fw) << b.name;
      EXPECT_EQ(bitmap.FH(), b.fh) << b.name;
      EXPECT_EQ(bitmap.H(), b.fh * b.frames) << b.name;
    }
    EXPECT_TRUE(G().LoadFont("Roboto-Regular", "Roboto-Regular.ttf"));
    EXPECT_TRUE(G().LoadFont("Verdana Normal", "verdana.ttf"));
    EXPECT_TRUE(G().LoadFont("Verdana Bold", "verdanab.ttf"));
  });
}

TEST_F(EmbeddedResourcesTest, ThePanelDrawnFromItsBitmapsForPeople)
{
  const std::string path = RenderPath("embedded", "panel-scale-1.5.png");
  // The panel is written only when a render folder is set; otherwise the test reports itself
  // skipped.
  if (path.empty()) GTEST_SKIP() << "no render folder";
  UI([&] {
    // Attach order is draw order: background, meter base, needle at 0.7, glass on top, then a knob
    // at 0.25 and two controls at their last frame.
    G().AttachControl(new Picture(0, 0, G().LoadBitmap("BG_default.png"), 0));
    G().AttachControl(new Picture(25, 50, G().LoadBitmap("VUbase.png"), 0));
    G().AttachControl(new Picture(25, 50, G().LoadBitmap("VUneedle.png", 51), 0.7));
    G().AttachControl(new Picture(25, 50, G().LoadBitmap("VUglass.png"), 0));
    G().AttachControl(new Picture(247, 269, G().LoadBitmap("knob_small_white.png", 101), 0.25));
    G().AttachControl(new Picture(137, 362, G().LoadBitmap("knob_med_black.png", 51), 1.0));
    G().AttachControl(new Picture(403, 274, G().LoadBitmap("button_bypass.png", 2), 1.0));
  });
  EXPECT_TRUE(host->WritePNG(path, 1.5f));
}
} // namespace edtest

