/*
 * Covers typed entry, the hover read-out and knob options the layout leaves unused. KnobTyping
 * double-clicks real-layout knobs and types into them, checking that the clipper switches on,
 * display texts, clamping, ignored entries and field width. KnobReadOut samples a pixel of knob
 * 20's value box with and without hover. KnobFixture replaces the layout with one input-trim knob
 * to test disabled drawing, a right-aligned offset and a disabled prompt.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "EditorFixture.h"
#include "editor/IBKnobMultiControlKS.h"
#include "editor/TextStyles.h"
#include "platform/iplug/graphics/ITextEntryControl.h"

using namespace iplug::igraphics;

namespace
{
// Takes the 8-bit channel at the given shift of an ARGB pixel; red sits at shift 16.
int Channel(uint32_t argb, int shift) { return static_cast<int>((argb >> shift) & 0xff); }
int Red(uint32_t argb) { return Channel(argb, 16); }

// A typed value on a knob of the real layout.
class KnobTyping : public ::testing::Test
{
protected:
  // A double-click opens the entry. An empty text sends Backspace to clear the prefilled value,
  // Enter confirms and Escape cancels.
  void TypeInto(float x, float y, const std::string& text, EKey finish = EKey::Enter)
  {
    s.Approach(x, y);
    s.Host().DoubleClick(x, y);
    ASSERT_TRUE(s.UI().TextEntryOpen());
    s.Host().Move(100, 100); // the pointer leaves the knob before the text is confirmed
    if (text.empty())
      s.Host().Key(EKey::Backspace);
    else
      s.Host().Type(text);
    s.Host().Key(finish);
  }

  EditorSession s;
};

constexpr float kCeilX = 268, kCeilY = 290;
constexpr float kMixX = 384, kMixY = 210;

TEST_F(KnobTyping, TypedCeilingSwitchesTheClipperOn)
{
  // The clipper starts off; typing a ceiling alone must turn it on, and control 17 then shows the
  // second of its two frames.
  ASSERT_EQ(s.Plain(kClipoffon), 0);
  TypeInto(kCeilX, kCeilY, "-6");
  EXPECT_DOUBLE_EQ(s.Plain(kClipCeiling), -6.0);
  EXPECT_EQ(s.Plain(kClipoffon), 1);
  EXPECT_EQ(IBitmapBase::FrameForValue(s.Control(17)->GetValue(), 2), 2);
}

TEST_F(KnobTyping, DisplayTextsAndOutOfRangeNumbers)
{
  s.SetFromHost(kProc_mix, 0.0);
  TypeInto(kMixX, kMixY, "wet");
  EXPECT_DOUBLE_EQ(s.Plain(kProc_mix), 100.0);
  // Numbers outside the range clamp: -100 lands on the ceiling's minimum of -60.
  TypeInto(kCeilX, kCeilY, "-100");
  EXPECT_DOUBLE_EQ(s.Plain(kClipCeiling), -60.0);
}

TEST_F(KnobTyping, UnreadableTextChangesNothing)
{
  s.SetFromHost(kProc_mix, 40.0);
  s.SetFromHost(kClipCeiling, -3.0);
  s.ClearRecords();
  // Each of these entries, the empty one included, must leave both values, the plugin's reports
  // and the host's informs untouched; Escape discards even a valid "-9".
  for (const char* text : {"abc", "", "nan", "1e999", "inf"})
  {
    TypeInto(kMixX, kMixY, text);
    TypeInto(kCeilX, kCeilY, text);
  }
  TypeInto(kCeilX, kCeilY, "-9", EKey::Escape);
  EXPECT_DOUBLE_EQ(s.Plain(kProc_mix), 40.0);
  EXPECT_DOUBLE_EQ(s.Plain(kClipCeiling), -3.0);
  EXPECT_TRUE(s.Plugin().UIReports(kProc_mix).empty());
  EXPECT_TRUE(s.Plugin().UIReports(kClipCeiling).empty());
  EXPECT_TRUE(s.Host().Host().ParamInforms().empty());
}

TEST_F(KnobTyping, TextFieldTakesSixCharactersInTheReadOutBox)
{
  s.Approach(kCeilX, kCeilY);
  s.Host().DoubleClick(kCeilX, kCeilY);
  ASSERT_TRUE(s.UI().TextEntryOpen());
  const ITextEntryControl* entry = s.UI().GetTextEntryControl();
  // The entry covers exactly the knob's value box, starts with the current value, and stops taking
  // characters after the sixth.
  EXPECT_EQ(entry->GetRECT(), s.ControlAs<IBKnobMultiControlKS>(18)->GetValueTextBounds());
  EXPECT_EQ(entry->GetText(), "-0.1");
  s.Host().Type("1234567");
  EXPECT_EQ(entry->GetText(), "123456");
  s.Host().Key(EKey::Escape);
}

TEST_F(KnobTyping, LinkedTrimsMoveTogether)
{
  s.SetFromHost(kProc_linktrim, 1);
  // With the trims linked, dragging input trim (control 20) must move control 21 to another of its
  // 101 frames.
  const double before = s.Control(21)->GetValue();
  s.Drag(48, 207, -12);
  EXPECT_NE(IBitmapBase::FrameForValue(s.Control(21)->GetValue(), 101), IBitmapBase::FrameForValue(before, 101));
}

// The read-out of knob 20 (input trim).
class KnobReadOut : public ::testing::Test
{
protected:
  KnobReadOut()
  {
    knob = s.ControlAs<IBKnobMultiControlKS>(20);
    // The box is read on the UI thread, the only thread allowed to touch controls.
    s.Host().OnUIThread([&] { box = knob->GetValueTextBounds(); });
  }

  // A pixel inside the box, left of the knob and of any glyph.
  uint32_t BoxPixel()
  {
    s.Host().DrawFrame();
    return s.Host().ReadPixel(box.L + 1.f, box.MH());
  }

  EditorSession s;
  IBKnobMultiControlKS* knob = nullptr;
  IRECT box;
};

TEST_F(KnobReadOut, ShownOnlyWhileHovered)
{
  // The knob centre is at x 48 and the knob is 30 px wide, so x 33 is its left edge and the
  // sampled pixel lies left of it.
  ASSERT_LT(box.L + 1.f, 33.f);
  const uint32_t plain = BoxPixel();
  s.Host().Move(48, 207);
  const uint32_t hovered = BoxPixel();
  EXPECT_NE(hovered, plain);
  // The fill: (36, 36, 36) at 191/255 over what lies beneath.
  const double a = 191.0 / 255.0;
  // The expected channel is 36 * a + beneath * (1 - a); for a black background that is about 27,
  // within a tolerance of 2.
  for (int shift : {16, 8, 0})
    EXPECT_NEAR(Channel(hovered, shift), 36.0 * a + Channel(plain, shift) * (1.0 - a), 2.0);
  s.Host().Move(100, 100);
  EXPECT_EQ(BoxPixel(), plain);

  // With hover display switched off, hovering must leave the box unfilled.
  s.Host().OnUIThread([&] { knob->mShowValueOnHover = false; });
  s.Host().Move(48, 207);
  EXPECT_EQ(BoxPixel(), plain);
}

// A knob alone, with the options the layout never uses.
class KnobFixture : public ::testing::Test
{
protected:
  void Open(bool alwaysShow, bool disablePrompt, EAlign align, float offset)
  {
    ObservedPlugin& p = s.Plugin();
    p.mLayoutFunc = [=, this](IGraphics* g) {
      // The layout function may run again on reopening; it returns early once controls exist, so
      // the knob is attached only once.
      if (g->NControls() > 0) return;
      g->LoadFont(kFontVerdana, "verdana.ttf");
      g->AttachTextEntryControl();
      g->EnableMouseOver(true);
      IText style = MakeTextStyle(EStyle::KnobValue);
      style.mAlign = align;
      knob = new IBKnobMultiControlKS(200, 200, kProc_inputtrim, g->LoadBitmap("knob_small_red.png", 101), style,
                                      IColor(191, 36, 36, 36), 6, 0, 4.0, disablePrompt, true, false, 1, alwaysShow,
                                      true, offset);
      g->AttachControl(knob);
    };
    s.Open();
    s.Host().OnUIThread([&] { box = knob->GetValueTextBounds(); });
  }

  uint32_t Pixel(float x, float y)
  {
    s.Host().DrawFrame();
    return s.Host().ReadPixel(x, y);
  }

  EditorSession s{nullptr, false};
  IBKnobMultiControlKS* knob = nullptr;
  IRECT box;
};

TEST_F(KnobFixture, DisabledKnobDrawsItsTextAtHalfAlpha)
{
  // Right-aligned far past the knob, so the text lies over nothing but the cleared buffer.
  Open(true, false, EAlign::Far, 60.f);
  std::vector<std::pair<float, float>> textPixels;
  s.Host().DrawFrame();
  // The brightest red pixel right of the box is taken as glyph ink, and the same pixel is read
  // again once the knob is disabled.
  int brightest = 0;
  float bx = 0, by = 0;
  for (float y = box.T; y < box.B; y += 1.f)
    for (float x = box.R + 1.f; x < box.R + 60.f; x += 1.f)
      if (const int r = Red(s.Host().ReadPixel(x, y)); r > brightest)
      {
        brightest = r;
        bx = x;
        by = y;
      }
  ASSERT_GT(brightest, 100);
  s.Host().OnUIThread([&] { knob->SetDisabledState(true); });
  const int disabled = Red(Pixel(bx, by));
  // Disabled text should keep about 127/255 of the brightness, so 200 should become about 100,
  // within 3 percent.
  EXPECT_NEAR(static_cast<double>(disabled) / brightest, 127.0 / 255.0, 0.03);
}

TEST_F(KnobFixture, RightAlignedOffsetWidensTextAndEntryNotFill)
{
  Open(true, false, EAlign::Far, 20.f);
  // The fill ends at box.R while the text runs up to 20 px past it.
  const uint32_t insideFill = Pixel(box.R - 1.f, box.T + 0.5f);
  const uint32_t pastFill = Pixel(box.R + 1.f, box.T + 0.5f);
  EXPECT_NE(insideFill, pastFill);
  EXPECT_EQ(Red(pastFill), 0); // nothing filled beyond the box
  bool textPastBox = false;
  for (float y = box.T; y < box.B; y += 1.f)
    for (float x = box.R + 1.f; x < box.R + 20.f; x += 1.f) textPastBox |= Red(s.Host().ReadPixel(x, y)) > 100;
  EXPECT_TRUE(textPastBox);

  s.Approach(box.MW(), box.MH());
  s.Host().DoubleClick(box.MW(), box.MH());
  ASSERT_TRUE(s.UI().TextEntryOpen());
  // The entry field widens by the same 20 px offset.
  EXPECT_EQ(s.UI().GetTextEntryControl()->GetRECT(), IRECT(box.L, box.T, box.R + 20.f, box.B));
}

TEST_F(KnobFixture, PromptDisabledDoubleClickDoesNothing)
{
  // With the prompt disabled, a double-click opens no entry and reports no value.
  Open(false, true, EAlign::Center, 0.f);
  s.Approach(215, 215);
  s.Host().DoubleClick(215, 215);
  EXPECT_FALSE(s.UI().TextEntryOpen());
  EXPECT_TRUE(s.Plugin().UIReports(kProc_inputtrim).empty());
}
} // namespace
