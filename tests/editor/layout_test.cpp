/*
 * Checks the editor that LayoutEditor builds inside an EditorSession. Each row of the kExpected
 * table is compared against the control at its index: type, rectangle, parameter, action, tag,
 * tooltip and frame count. The control indices the plug-in records for later updates are compared
 * against fixed lists. Further tests read back arguments that only some control types carry, the
 * corner resizer and UI settings, tag lookup, bitmap and font loading, a second layout call,
 * reopening, a second open, and values set before opening. ExpectFullLayout and ExpectMembers are
 * shared so that every open path is held to the same indices as the first open.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ControlKinds.h"
#include "EditorFixture.h"
#include "editor/IBCornerResizerControlKS.h"
#include "editor/LayoutEditor.h"

using namespace iplug::igraphics;

namespace
{
// One row of the kExpected table included below: the index of the control it describes and the
// values that control must report. For controls of types with no action or no bitmap, action and
// frames hold the -1 and 0 fallbacks of ActionOf and FramesOf.
struct Expected
{
  int idx;
  K kind;
  IRECT rect;
  int param;
  int action;
  int tag;
  const char* tooltip;
  int frames;
};

#include "layout_expect.inc"

// Reduces the different action getters of four control types to one number, so that a table row
// can hold it: a preset menu reports its load action, an info menu its about action, and any other
// control gives -1. The casts are tried in order, so a control deriving from more than one of
// these types reports the first match.
int ActionOf(IControl* c)
{
  if (auto* a = dynamic_cast<IVClickControlHiddenKS*>(c)) return a->GetActionId();
  if (auto* u = dynamic_cast<IBUpdateControlKS*>(c)) return u->GetActionId();
  if (auto* p = dynamic_cast<IBPresetMenuKS*>(c)) return p->GetActLoad();
  if (auto* m = dynamic_cast<IBInfoMenuKS*>(c)) return m->GetActAbout();
  return -1;
}

// Frame count of the bitmap a control draws. IBitmapBase controls report their own bitmap, radio
// button groups report the bitmap of button 0, and everything else gives 0. IBitmapBase is tested
// first, so a radio group that were also an IBitmapBase would report that bitmap instead.
int FramesOf(IControl* c)
{
  if (auto* b = dynamic_cast<IBitmapBase*>(c)) return b->GetBitmap().N();
  if (auto* r = dynamic_cast<IBRadioButtonsControl*>(c)) return r->GetButtonBitmap(0).N();
  return 0;
}

// Formats a rectangle as (L,T)-(R,B), so that a failed rectangle comparison prints the actual
// corners.
std::string Str(const IRECT& r)
{
  return "(" + std::to_string(r.L) + "," + std::to_string(r.T) + ")-(" + std::to_string(r.R) + "," +
         std::to_string(r.B) + ")";
}

// The count is asserted first, so that no row of kExpected reads past the controls. Each row then
// runs under a trace naming its index, and every row expects an empty group.
void ExpectFullLayout(EditorSession& s)
{
  IGraphics& g = s.UI();
  ASSERT_EQ(g.NControls(), 61);
  for (const Expected& e : kExpected)
  {
    SCOPED_TRACE("control " + std::to_string(e.idx));
    IControl* c = g.GetControl(e.idx);
    ASSERT_NE(c, nullptr);
    // Compares the exact dynamic type, so a control of a derived class fails here even where every
    // getter below would pass.
    EXPECT_TRUE(typeid(*c) == TypeOf(e.kind)) << typeid(*c).name();
    EXPECT_EQ(c->GetRECT(), e.rect) << Str(c->GetRECT());
    EXPECT_EQ(c->GetParamIdx(), e.param);
    EXPECT_EQ(ActionOf(c), e.action);
    EXPECT_EQ(c->GetTag(), e.tag);
    EXPECT_EQ(c->GetGroup(), "");
    EXPECT_EQ(c->GetTooltip(), e.tooltip);
    EXPECT_EQ(FramesOf(c), e.frames);
  }
}

// Fields are read in the order face, off face, needle, peak needle, lamp, held text, reference
// text, max text. Every field of the right meter sits 12 above the left one; for example, needle
// 37 on the left is 49 on the right.
void ExpectMembers(const Ombrelnogpu& p)
{
  const auto fields = [](const MeterControlIdx& m) {
    return std::vector<int>{m.mFace, m.mOffFace, m.mNeedle, m.mPeakNeedle, m.mLamp, m.mHeldText, m.mRefText, m.mMaxText};
  };
  EXPECT_EQ(fields(p.mMeterCtrls[0]), (std::vector<int>{29, 30, 37, 36, 35, 31, 32, 34}));
  EXPECT_EQ(fields(p.mMeterCtrls[1]), (std::vector<int>{41, 42, 49, 48, 47, 43, 44, 46}));
  EXPECT_EQ(p.mClipLedIdx, 19);
  EXPECT_EQ(p.mUpdateControlIdx, 12);
  EXPECT_EQ(p.mKnobControls, (std::vector<int>{18, 20, 21, 24, 25, 26, 27, 28, 56, 57, 58, 59, 60}));
  EXPECT_TRUE(p.mLayoutDone);
}

TEST(EditorLayout, EveryControlInItsPlaceWithItsBinding)
{
  EditorSession s;
  ExpectFullLayout(s);
  ExpectMembers(s.Plugin());
}

// Reads back arguments that a kExpected row cannot hold: the preset menu's rectangles, actions and
// text style, the info menu's actions and menu parameters, and the toggle, wheel, visibility and
// text settings of single controls.
TEST(EditorLayout, ControlsOfLaterStepsHoldTheirArguments)
{
  EditorSession s;
  auto* preset = s.ControlAs<IBPresetMenuKS>(7);
  ASSERT_NE(preset, nullptr);
  EXPECT_EQ(preset->GetNameRect(), IRECT(119, 5, 310, 28));
  EXPECT_EQ(preset->GetTextRect(), IRECT(123, 7, 291, 25));
  EXPECT_EQ(preset->GetPrevRect(), IRECT(311, 5, 334, 28));
  EXPECT_EQ(preset->GetNextRect(), IRECT(334, 5, 357, 28));
  EXPECT_EQ((std::vector<int>{preset->GetActLoad(), preset->GetActSave(), preset->GetActSaveDefault(),
                              preset->GetActRescan()}),
            (std::vector<int>{35, 36, 37, 38}));
  EXPECT_EQ(preset->GetMaxNameLength(), 20);
  EXPECT_EQ(std::string(preset->GetTextStyle().mFont), "Verdana Bold");
  EXPECT_EQ(preset->GetTextStyle().mSize, 16.f);
  EXPECT_EQ(preset->GetTextStyle().mFGColor, IColor(255, 159, 160, 161));

  auto* info = s.ControlAs<IBInfoMenuKS>(11);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->GetActUpdateCheck(), 32);
  EXPECT_EQ(info->GetActResetScale(), 42);
  EXPECT_EQ(info->GetActMinScale(), 43);
  EXPECT_EQ(info->GetMenuParams(), (std::vector<int>{22, 25, 28}));
  // Only a substring of the changelog URL is checked, so the rest of the address can change
  // without failing this test.
  EXPECT_NE(info->GetChangelogURL().find("/products/ombrel#Changelog"), std::string::npos);

  // Only the URL's last character is checked.
  EXPECT_EQ(s.ControlAs<IVHiddenURLControl>(10)->GetURL().back(), '/');
  EXPECT_TRUE(s.ControlAs<IBRadioButtonsControl>(13)->IsToggle());
  EXPECT_FALSE(s.ControlAs<IBRadioButtonsControl>(16)->IsToggle());
  EXPECT_TRUE(s.ControlAs<IBPopupMenuKS>(54)->WheelEnabled());
  EXPECT_FALSE(s.ControlAs<IBPopupMenuKS>(55)->WheelEnabled());
  EXPECT_TRUE(s.ControlAs<IVPopupMenuKS>(33)->IsVisible());
  EXPECT_FALSE(s.ControlAs<IVPopupMenuKS>(40)->IsVisible());
  // These are the held and max read-outs of both meters (31 and 34 on the left, 43 and 46 on the
  // right, as in ExpectMembers). They start at -INF, ignore the mouse and draw on a background
  // whose alpha is 0.
  for (int idx : {31, 34, 43, 46})
  {
    auto* t = s.ControlAs<IVTextControlKS>(idx);
    EXPECT_EQ(t->GetStr(), "-INF");
    EXPECT_TRUE(t->GetIgnoreMouse());
    EXPECT_EQ(t->GetBGColor(), IColor(0, 0, 0, 0));
    EXPECT_EQ(std::string(t->GetTextStyle().mFont), "Verdana Bold");
  }
  EXPECT_EQ(s.ControlAs<IVTextControlKS>(32)->GetStr(), "-18");
  EXPECT_EQ(s.ControlAs<IVTextControlKS>(44)->GetTextStyle().mSize, 11.f);
  EXPECT_EQ(s.ControlAs<IVPopupMenuKS>(45)->GetTextStyle().mSize, 13.f);
  EXPECT_EQ(s.ControlAs<IVPopupMenuKS>(52)->GetTextStyle().mSize, 12.f);
  for (int idx : {14, 15, 17, 22, 53})
  {
    EXPECT_TRUE(s.ControlAs<IBSwitchControlKS>(idx)->IsVisible());
    EXPECT_FALSE(s.ControlAs<IBSwitchControlKS>(idx)->HasHoverHighlight());
  }
}

// Iterates over the plug-in's own mKnobControls list, so a knob added both to the layout and to
// that list is checked here with no change to this test.
TEST(EditorLayout, KnobsTakeTheirConstantArguments)
{
  EditorSession s;
  for (int idx : s.Plugin().mKnobControls)
  {
    SCOPED_TRACE(idx);
    auto* k = s.ControlAs<IBKnobMultiControlKS>(idx);
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->mValueBackground, IColor(191, 36, 36, 36));
    EXPECT_EQ(k->mValuePlaceholder, "000000");
    EXPECT_EQ(k->GetTextEntryLength(), 6);
    EXPECT_EQ(k->GetDirection(), 0);
    EXPECT_EQ(k->GetGearing(), 4.0);
    EXPECT_FALSE(k->IsPromptDisabled());
    EXPECT_TRUE(k->mShowValueOnHover);
    EXPECT_FALSE(k->mShowLabel);
    EXPECT_EQ(k->mValueTextVAlign, 1);
    EXPECT_FALSE(k->mAlwaysShowValue);
    EXPECT_TRUE(k->mFillValueBackground);
    EXPECT_EQ(k->mValueTextOffset, 0.f);
    const IText& t = k->GetTextStyle();
    // With the list from ExpectMembers, knobs 56 to 59 expect a 13-point font, while 18, 20, 21,
    // 24 to 28 and 60 expect 12.
    const bool sat = idx >= 56 && idx <= 59;
    EXPECT_EQ(std::string(t.mFont), "Verdana Normal");
    EXPECT_EQ(t.mSize, sat ? 13.f : 12.f);
    EXPECT_EQ(t.mFGColor, IColor(255, 255, 255, 255));
    EXPECT_EQ(t.mAlign, EAlign::Center);
    EXPECT_EQ(t.mVAlign, EVAlign::Middle);
    EXPECT_EQ(t.mTextEntryBGColor, IColor(255, 255, 255, 255));
    EXPECT_EQ(t.mTextEntryFGColor, IColor(255, 0, 0, 0));
  }
}

// The resizer takes the bottom-right 16-pixel square of the 468 by 450 background: 468 - 16 = 452
// and 450 - 16 = 434.
TEST(EditorLayout, CornerResizerTakesTheCornerSquare)
{
  EditorSession s;
  auto* r = dynamic_cast<IBCornerResizerControlKS*>(s.UI().GetCornerResizer());
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->GetRECT(), IRECT(452, 434, 468, 450));
  EXPECT_EQ(r->GetBitmap().N(), 2);
  // The two size actions are -1 and the two scale actions are 41 and 42. This matches the Scale
  // resizer mode checked below.
  EXPECT_EQ((std::vector<int>{r->GetActSizeRescale(), r->GetActSizeDoubleClick(), r->GetActScaleRescale(),
                              r->GetActScaleDoubleClick(), r->GetResizeMode()}),
            (std::vector<int>{-1, -1, 41, 42, 2}));
  EXPECT_EQ(s.UI().GetResizerMode(), EUIResizerMode::Scale);
  EXPECT_TRUE(s.UI().GetLayoutOnResize());
  EXPECT_EQ(s.UI().GetMinScale(), 0.5f);
  EXPECT_EQ(s.UI().GetMaxScale(), 3.0f);
  EXPECT_TRUE(s.UI().MouseOverEnabled());
  EXPECT_FALSE(s.UI().MultiTouchEnabled());
}

// Tags 0, 1 and 3 map to indices 8, 11 and 7. Tag 2 is not given to any control, so looking it up
// must return null rather than some other control.
TEST(EditorLayout, TagsFindTheirControls)
{
  EditorSession s;
  EXPECT_EQ(s.UI().GetControlIdx(s.UI().GetControlWithTag(0)), 8);
  EXPECT_EQ(s.UI().GetControlIdx(s.UI().GetControlWithTag(1)), 11);
  EXPECT_EQ(s.UI().GetControlIdx(s.UI().GetControlWithTag(3)), 7);
  EXPECT_EQ(s.UI().GetControlWithTag(2), nullptr);
}

// A resource name, the frame count it is loaded with, and the expected width and height of one
// frame.
struct BitmapExpect
{
  const char* name;
  int frames, fw, fh;
};

TEST(EditorLayout, EveryBitmapAndFontResolves)
{
  const BitmapExpect bitmaps[] = {
    {"BG_default.png", 1, 468, 450},      {"button_previous.png", 2, 23, 23},  {"button_next.png", 2, 23, 23},
    {"pluginmenu.png", 2, 23, 23},        {"iconupdateavailable.png", 2, 12, 24},
    {"button_2xOS.png", 2, 52, 32},       {"button_2xOS1.png", 2, 52, 32},     {"button_bypass.png", 2, 52, 32},
    {"button_mon_stereomono.png", 2, 33, 21}, {"button_mon_mode.png", 2, 19, 44}, {"button_onoff.png", 2, 19, 21},
    {"knob_small_white.png", 101, 42, 42}, {"lamp_clip.png", 2, 20, 20},       {"knob_small_red.png", 101, 30, 30},
    {"knob_small_blue.png", 101, 30, 30}, {"button_link.png", 2, 17, 15},      {"button_meter.png", 2, 22, 46},
    {"knob_mini_black.png", 101, 24, 24}, {"VUbase.png", 1, 199, 130},         {"VU_off.png", 1, 199, 130},
    {"lamp_vu.png", 2, 18, 18},           {"VUneedle1.png", 51, 199, 130},     {"VUneedle.png", 51, 199, 130},
    {"VUglass.png", 1, 199, 130},         {"drop_chmode.png", 5, 67, 22},      {"drop_sat_tube.png", 4, 50, 24},
    {"knob_sat_stage.png", 5, 54, 54},    {"knob_med_black.png", 51, 54, 54},  {"knob_med_blue.png", 51, 54, 54},
    {"knob_med_red.png", 51, 54, 54},     {"button_resize.png", 2, 16, 16},
  };
  EditorSession s;
  s.Host().OnUIThread([&] {
    for (const auto& b : bitmaps)
    {
      SCOPED_TRACE(b.name);
      const IBitmap bitmap = s.UI().LoadBitmap(b.name, b.frames);
      EXPECT_TRUE(bitmap.IsValid());
      EXPECT_EQ(bitmap.N(), b.frames);
      EXPECT_EQ(bitmap.FW(), b.fw);
      EXPECT_EQ(bitmap.FH(), b.fh);
    }
    for (const char* font : {"Roboto-Regular", "Verdana Normal", "Verdana Bold"}) EXPECT_TRUE(s.UI().HasFont(font)) << font;
  });
}

// The extra index 99 makes the list 14 long. If the second LayoutEditor call rebuilt or appended
// to mKnobControls, the size would differ. A count above 61 would show that controls were attached
// a second time.
TEST(EditorLayout, SecondLayoutCallAttachesNothing)
{
  EditorSession s;
  Ombrelnogpu& p = s.Plugin();
  p.mKnobControls.push_back(99); // a second layout must not touch the members either
  s.Host().OnUIThread([&] { LayoutEditor(p, s.UI()); });
  EXPECT_EQ(s.UI().NControls(), 61);
  EXPECT_EQ(p.mKnobControls.size(), 14u);
}

// Closing must leave mLayoutDone set. Reopening then has to rebuild the same controls at the same
// indices.
TEST(EditorLayout, ReopeningGivesTheSameIndices)
{
  EditorSession s;
  s.Host().CloseEditor();
  EXPECT_TRUE(s.Plugin().mLayoutDone);
  s.Open();
  ExpectFullLayout(s);
  ExpectMembers(s.Plugin());
}

// The session starts unopened, because the test opens the editor itself after setting the scale.
TEST(EditorLayout, OpeningSendsTheScaleOnceAndKeepsIt)
{
  EditorSession s(nullptr, false);
  s.SetGUIScale(1.5);
  s.ClearRecords();
  s.Host().OpenEditor();
  EXPECT_EQ(s.Plugin().CountUI(kAct_guiscalefromeditor), 1);
  EXPECT_EQ(s.UI().GetDrawScale(), 1.5f);
  // The window width follows the scale: 468 × 1.5 = 702.
  EXPECT_EQ(s.UI().WindowWidth(), 702);
  EXPECT_DOUBLE_EQ(s.Plain(kGUI_scale), 1.5);
  // The scale is not reported back to the host. The second open must again send the scale action
  // exactly once.
  EXPECT_TRUE(s.HostInforms(kGUI_scale).empty());
  s.Host().CloseEditor();
  s.ClearRecords();
  s.Host().OpenEditor();
  EXPECT_EQ(s.Plugin().CountUI(kAct_guiscalefromeditor), 1);
}

TEST(EditorLayout, ValuesSetBeforeOpeningShow)
{
  EditorSession s(nullptr, false);
  // The group's normalized value of 1.0 shows that plain value 2 was already in place when the
  // layout read it.
  s.Host().SetParamPlainFromHost(kMeter_displaymode, 2); // "In/Out"
  s.Host().OpenEditor();
  auto* group = s.ControlAs<IBRadioButtonsControl>(23);
  ASSERT_NE(group, nullptr);
  EXPECT_DOUBLE_EQ(group->GetValue(), 1.0);
  s.Host().DrawFrame();
  // Button 3 lit: its pixels differ from button 2's, which shows the same bitmap unlit.
  const uint32_t lit = s.Host().ReadPixel(148 + 11, 180 + 23);
  const uint32_t unlit = s.Host().ReadPixel(117 + 11, 180 + 23);
  EXPECT_NE(lit, unlit);
}

// Each pair is a control index and the frame that FrameForValue picks for that control's default
// value. For example, knob 18 with 101 frames lands on frame 101, while knobs 25 and 26 land on
// 37.
TEST(EditorLayout, DefaultValuesPickTheirFrames)
{
  EditorSession s;
  const std::pair<int, int> frames[] = {{18, 101}, {20, 51}, {21, 51}, {24, 51}, {25, 37}, {26, 37}, {27, 51},
                                        {28, 101}, {56, 1},  {57, 1},  {58, 1},  {59, 1},  {60, 101}, {14, 1},
                                        {15, 1},   {17, 1},  {22, 1},  {53, 1},  {19, 1}};
  for (const auto& [idx, frame] : frames)
  {
    auto* b = dynamic_cast<IBitmapBase*>(s.Control(idx));
    ASSERT_NE(b, nullptr) << idx;
    EXPECT_EQ(IBitmapBase::FrameForValue(s.Control(idx)->GetValue(), b->GetBitmap().N()), frame) << idx;
  }
  // The plain defaults behind the frames of the switches above.
  EXPECT_EQ(s.Plain(kProc_oversampling), 0);
  EXPECT_EQ(s.Plain(kMon_mode), 0);
  EXPECT_EQ(s.Plain(kMeter_displaymode), 1);
}

// The session already has the editor open, so this OpenEditor call must close it first, exactly
// once. It must then leave the UI open with the same layout and member indices.
TEST(EditorLayout, SecondOpenClosesTheFirstEditorOnce)
{
  EditorSession s;
  ASSERT_TRUE(s.Host().OpenEditor());
  EXPECT_EQ(s.Plugin().EditorCloses(), 1);
  EXPECT_TRUE(s.Plugin().mUIOpen);
  ExpectFullLayout(s);
  ExpectMembers(s.Plugin());
}
} // namespace
