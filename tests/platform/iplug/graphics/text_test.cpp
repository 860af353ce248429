/*
 * Checks how the editor loads fonts and bitmaps, measures text and draws text that is not valid
 * UTF-8. Each test makes its changes inside UI blocks, renders with host->DrawFrame and then reads
 * the host's pixels. Both probe controls share one dark fill, so HasInk can tell whether anything
 * was drawn over a control: a text pixel is any pixel that differs from that fill.
 */
#include "EditorFixture.h"

namespace edtest
{
namespace
{
class TextTest : public EditorTest
{
protected:
  void SetUp() override
  {
    EditorTest::SetUp();
    Open([this](IGraphics& g) {
      // Both probes use the same fill as the colour HasInk compares against, so HasInk works on
      // either rectangle.
      label = Add(g, "label", IRECT(10, 10, 190, 40), kNoParameter, IColor(255, 40, 40, 40));
      after = Add(g, "after", IRECT(10, 60, 190, 90), kNoParameter, IColor(255, 40, 40, 40));
    });
  }
  // Whether any pixel of the rectangle differs from the control's fill.
  bool HasInk(const IRECT& r)
  {
    // Reads one pixel per unit step over [L,R) by [T,B). The constant is the fill
    // IColor(255,40,40,40) as opaque ARGB (40 is 0x28). For a 180 by 30 probe that is at most 5400
    // reads.
    for (float y = r.T; y < r.B; y += 1.f)
      for (float x = r.L; x < r.R; x += 1.f)
        if (host->ReadPixel(x, y) != 0xFF282828u) return true;
    return false;
  }
  Probe* label = nullptr;
  Probe* after = nullptr;
};
} // namespace

TEST_F(TextTest, EveryFontIdLoadsAndMissingOrDamagedResourcesFailQuietly)
{
  UI([&] {
    EXPECT_TRUE(G().LoadFont("Roboto-Regular", "Roboto-Regular.ttf"));
    EXPECT_TRUE(G().LoadFont("Verdana Normal", "verdana.ttf"));
    EXPECT_TRUE(G().LoadFont("Verdana Bold", "verdanab.ttf"));
    EXPECT_FALSE(G().LoadFont("Broken", "broken.ttf"));
    EXPECT_FALSE(G().LoadFont("Missing", "missing.ttf"));
    EXPECT_FALSE(G().HasFont("Broken"));
    const IBitmap strip = G().LoadBitmap("strip.png", 5);
    EXPECT_TRUE(strip.IsValid());
    EXPECT_EQ(strip.W(), 8);
    EXPECT_EQ(strip.H(), 40);
    // The expected upper-case @2X name shows the load resolved a different file from the plain
    // name it was asked for.
    EXPECT_EQ(strip.GetResourceName(), "STRIP@2X.PNG");
    for (const char* bad : {"broken.png", "missing.png"})
    {
      const IBitmap b = G().LoadBitmap(bad, 2);
      EXPECT_FALSE(b.IsValid()) << bad;
      // A failed load yields no frames as well as an invalid bitmap.
      EXPECT_EQ(b.FW(), 0);
    }
  });
  // Drawing with what failed to load does nothing and breaks nothing.
  UI([&] {
    label->readout = "x";
    label->SetDirty(false);
    // The failed load happens in the same UI step as the dirtied label, so the frame below must
    // still draw the label's text.
    G().LoadBitmap("missing.png", 2);
  });
  host->DrawFrame();
  EXPECT_TRUE(HasInk(label->GetRECT()));
}

TEST_F(TextTest, MeasuredTextIsTheSameAtEveryScale)
{
  const IText styles[] = {IText(12.f, COLOR_WHITE, "Verdana Normal"), IText(16.f, COLOR_WHITE, "Verdana Bold"),
                          IText(14.f, COLOR_WHITE, "Roboto-Regular")};
  UI([&] {
    G().LoadFont("Verdana Normal", "verdana.ttf");
    G().LoadFont("Verdana Bold", "verdanab.ttf");
  });
  for (const IText& style : styles)
  {
    IRECT at1, at3;
    float w1 = 0.f, w3 = 0.f;
    UI([&] {
      w1 = G().MeasureText(style, "000000", at1);
      // The width is measured at scale 1 and at scale 3 and must match exactly, so it is reported
      // in unscaled units. Restoring scale 1 keeps the next style's first measurement at 1x.
      G().Resize(kEditorW, kEditorH, 3.f);
      w3 = G().MeasureText(style, "000000", at3);
      G().Resize(kEditorW, kEditorH, 1.f);
    });
    EXPECT_GT(w1, 0.f) << style.mFont;
    EXPECT_EQ(w1, w3) << style.mFont;
    EXPECT_EQ(at1, at3) << style.mFont;
    EXPECT_GT(at1.H(), style.mSize) << style.mFont; // ascent + descent
  }
}

TEST_F(TextTest, InvalidUtf8DrawsAndLaterTextStillDraws)
{
  // A preset name cut inside a character, and bytes that are no UTF-8 at all.
  UI([&] {
    label->readout = "Warm Bass \xC3";
    label->SetDirty(false);
  });
  host->DrawFrame();
  EXPECT_TRUE(HasInk(label->GetRECT()));
  UI([&] {
    // 0xFF and 0xFE never occur in UTF-8, and 0x80 here is a continuation byte with no lead byte.
    label->readout = "\xFF\xFE\x80 odd";
    after->readout = "still drawn";
    label->SetDirty(false);
    after->SetDirty(false);
  });
  host->DrawFrame();
  // The label's bad bytes were drawn first in this frame, so ink in the later control shows
  // rendering went on past them.
  EXPECT_TRUE(HasInk(after->GetRECT()));
  IRECT box;
  float width = 0.f;
  UI([&] { width = G().MeasureText(IText(), "\xC3", box); });
  EXPECT_GT(width, 0.f); // measured as U+FFFD
  const std::string path = RenderPath("text", "invalid-utf8.png");
  // An image is written only when RenderPath returns a non-empty path.
  if (!path.empty()) host->WritePNG(path, 2.f);
}
} // namespace edtest
