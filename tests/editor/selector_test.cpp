/*
 * Tests the editor's popup selectors for placement, saturation mode and meter type. It covers the
 * menus they open, what picking, Escape or a press outside does, how the wheel steps them, and how
 * they draw. Marked builds the expected item list with one entry checked. Each table test starts a
 * fresh EditorSession, sets the parameter from the host, clears the records and performs the
 * action. It then compares the plain value, the host informs, the OnParamChange reports and the
 * drawn frame. Test-only selectors are attached on the UI thread to check hidden, hover,
 * parameterless and styled drawing.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "EditorFixture.h"
#include "PanelProbe.h"
#include "editor/PopupMenuControls.h"
#include "editor/SelectorWheel.h"
#include "editor/TextStyles.h"
#include "platform/iplug/IPlugParameter.h"
#include "resources/EmbeddedResources.h"

using namespace iplug::igraphics;
using Items = std::vector<std::pair<std::string, bool>>;

namespace
{
// Control indexes in the editor for the placement and mode selectors and the saturation switch.
constexpr int kPlacementIdx = 54, kModeIdx = 55, kSatSwitchIdx = 53;
constexpr float kPlacementX = 187, kPlacementY = 274;
constexpr float kModeX = 154, kModeY = 322;
constexpr float kLeftTypeX = 126, kLeftTypeY = 133;

// Pairs each text with whether it is the checked one; an index outside the list leaves none
// checked, e.g. Marked(kModes, 2) checks only "crisp".
Items Marked(std::vector<std::string> texts, int checked)
{
  Items items;
  for (size_t i = 0; i < texts.size(); ++i) items.emplace_back(texts[i], static_cast<int>(i) == checked);
  return items;
}
const std::vector<std::string> kPlacements{"Stereo", "Left", "Right", "Mid", "Side"};
const std::vector<std::string> kModes{"clean", "warm", "crisp", "classic"};
const std::vector<std::string> kTypes{"PEAK", "RMS", "EBU ML", "EBU SL", "VU"};

struct OpenCase
{
  const char* name;
  float x, y;
  int param;
  double set; // set from the host before opening; -1 keeps the default
  Items items;
};

class SelectorMenus : public ::testing::TestWithParam<OpenCase>
{
};

TEST_P(SelectorMenus, ItemsInValueOrderWithTheCurrentChecked)
{
  const OpenCase& c = GetParam();
  EditorSession s;
  if (c.set >= 0.0) s.SetFromHost(c.param, c.set);
  s.Host().Click(c.x, c.y);
  EXPECT_EQ(OpenMenuItems(s.UI()), c.items);
  // The menu stays inside the editor.
  const IRECT panel = s.UI().GetPopupMenuControl()->PanelRect(0);
  EXPECT_GE(panel.L, 0.f);
  EXPECT_GE(panel.T, 0.f);
  EXPECT_LE(panel.R, 468.f);
  EXPECT_LE(panel.B, 450.f);
}

INSTANTIATE_TEST_SUITE_P(
  Menus, SelectorMenus,
  ::testing::Values(OpenCase{"PlacementDefault", kPlacementX, kPlacementY, kSat_ProcMode, -1, Marked(kPlacements, 0)},
                    OpenCase{"PlacementSide", kPlacementX, kPlacementY, kSat_ProcMode, 4, Marked(kPlacements, 4)},
                    OpenCase{"ModeDefault", kModeX, kModeY, kSat_mode, -1, Marked(kModes, 0)},
                    OpenCase{"ModeCrisp", kModeX, kModeY, kSat_mode, 2, Marked(kModes, 2)},
                    OpenCase{"TypeDefault", kLeftTypeX, kLeftTypeY, kMeter_mode, -1, Marked(kTypes, 4)},
                    OpenCase{"TypeEbuSl", 346, 133, kMeter_mode, 3, Marked(kTypes, 3)}),
  [](const auto& info) { return std::string(info.param.name); });

// A pick, an Escape or a press outside, on an open menu.
void PickItem(EditorSession& s, int item)
{
  // Clicks the centre of the given item in the first panel.
  const IRECT r = s.UI().GetPopupMenuControl()->ItemRect(0, item);
  s.Host().Click(r.MW(), r.MH());
}

struct PickCase
{
  const char* name;
  float x, y;
  int param;
  // Value set from the host before the menu opens; after is the plain value expected once the act
  // is done.
  double start;
  std::function<void(EditorSession&)> act;
  double after;
  std::vector<std::pair<int, double>> told; // (parameter, plain) the host was told
  std::vector<int> changes;                 // OnParamChange from the editor
  // Optional extra checks on the drawing, or null.
  std::function<void(EditorSession&)> shows;
};

class SelectorPicks : public ::testing::TestWithParam<PickCase>
{
};

TEST_P(SelectorPicks, ParameterHostAndDrawing)
{
  const PickCase& c = GetParam();
  EditorSession s;
  // Saturation starts off in every case, so ModeSwitchesSaturationOn can show it turning on.
  s.SetFromHost(kSat_offon, 0);
  s.SetFromHost(c.param, c.start);
  s.ClearRecords();
  s.Host().Click(c.x, c.y);
  // The menu must be open before the act; otherwise the rest of the test would mean nothing.
  ASSERT_FALSE(OpenMenuItems(s.UI()).empty());
  c.act(s);
  s.Host().DrawFrame();

  // Every act, including a pick, closes the menu.
  EXPECT_TRUE(OpenMenuItems(s.UI()).empty());
  EXPECT_EQ(s.Plain(c.param), c.after);
  std::vector<std::pair<int, double>> told;
  // Each inform carries a normalized value; it is turned back into a plain value with the
  // parameter's own FromNormalized so the table can list plain values.
  for (const auto& inform : s.Host().Host().ParamInforms())
    told.emplace_back(inform.idx, s.Plugin().GetParam(inform.idx)->FromNormalized(inform.normalized));
  EXPECT_EQ(told, c.told);
  EXPECT_EQ(SentFromUI(s.Plugin()), c.changes);
  if (c.shows) c.shows(s);
}

void Escape(EditorSession& s) { s.Host().Key(EKey::Escape); }
// A point the tests use as outside any open menu.
void PressOutside(EditorSession& s) { s.Host().Click(20, 430); }
std::function<void(EditorSession&)> Pick(int item)
{
  return [item](EditorSession& s) { PickItem(s, item); };
}
std::function<void(EditorSession&)> Frame(int idx, int frame)
{
  // Layout selectors show value + 1 as their frame, so e.g. value 3 expects frame 4.
  return [idx, frame](EditorSession& s) { EXPECT_EQ(s.ControlAs<IBPopupMenuKS>(idx)->CurrentFrame(), frame); };
}
void SaturationLit(EditorSession& s)
{
  // Picking a mode must also switch saturation on, in the parameter and in the switch control, and
  // the mode selector must show frame 2 for value 1.
  EXPECT_EQ(s.Plain(kSat_offon), 1.0);
  EXPECT_EQ(s.Control(kSatSwitchIdx)->GetValue(), 1.0);
  EXPECT_EQ(s.ControlAs<IBPopupMenuKS>(kModeIdx)->CurrentFrame(), 2);
}
void BothTypeTextsPeak(EditorSession& s)
{
  // A pick on the left type selector must set the type text controls 33, 45, 40 and 52 to 0 and
  // the plugin's meter mode to 0.
  for (int idx : {33, 45, 40, 52}) EXPECT_EQ(s.Control(idx)->GetValue(), 0.0) << idx;
  EXPECT_EQ(s.Plugin().mMeterMode, 0);
}

INSTANTIATE_TEST_SUITE_P(
  Picks, SelectorPicks,
  ::testing::Values(
    PickCase{"PlacementMid", kPlacementX, kPlacementY, kSat_ProcMode, 0, Pick(3), 3, {{kSat_ProcMode, 3}},
             {kSat_ProcMode}, Frame(kPlacementIdx, 4)},
    PickCase{"PickTheCheckedItem", kPlacementX, kPlacementY, kSat_ProcMode, 2, Pick(2), 2, {}, {},
             Frame(kPlacementIdx, 3)},
    PickCase{"Escape", kPlacementX, kPlacementY, kSat_ProcMode, 1, Escape, 1, {}, {}, Frame(kPlacementIdx, 2)},
    PickCase{"PressOutside", kModeX, kModeY, kSat_mode, 0, PressOutside, 0, {}, {}, Frame(kModeIdx, 1)},
    PickCase{"ModeSwitchesSaturationOn", kModeX, kModeY, kSat_mode, 0, Pick(1), 1,
             {{kSat_mode, 1}, {kSat_offon, 1}}, {kSat_mode}, SaturationLit},
    PickCase{"LeftTypePeak", kLeftTypeX, kLeftTypeY, kMeter_mode, 4, Pick(0), 0, {{kMeter_mode, 0}}, {kMeter_mode},
             BothTypeTextsPeak}),
  [](const auto& info) { return std::string(info.param.name); });

struct WheelCase
{
  const char* name;
  float x, y;
  int param;
  double before;
  // Wheel delta; a positive delta lowers the placement value and a negative one raises it.
  float d;
  double after;
  // Whether one UI change and one host inform of the new value are expected.
  bool sent;
};

class SelectorWheelTable : public ::testing::TestWithParam<WheelCase>
{
};

TEST_P(SelectorWheelTable, StepsTruncatesAndHolds)
{
  const WheelCase& c = GetParam();
  EditorSession s;
  s.SetFromHost(c.param, c.before);
  s.ClearRecords();
  s.Host().Wheel(c.x, c.y, c.d);
  EXPECT_EQ(s.Plain(c.param), c.after);
  EXPECT_EQ(s.Plugin().CountUI(c.param), c.sent ? 1 : 0);
  EXPECT_EQ(s.HostInforms(c.param), c.sent ? std::vector<double>{c.after} : std::vector<double>{});
}

INSTANTIATE_TEST_SUITE_P(
  Wheel, SelectorWheelTable,
  ::testing::Values(WheelCase{"MidAway", kPlacementX, kPlacementY, kSat_ProcMode, 3, 1.f, 2, true},
                    WheelCase{"MidToward", kPlacementX, kPlacementY, kSat_ProcMode, 3, -1.f, 4, true},
                    WheelCase{"SideHolds", kPlacementX, kPlacementY, kSat_ProcMode, 4, -1.f, 4, true},
                    WheelCase{"StereoHolds", kPlacementX, kPlacementY, kSat_ProcMode, 0, 1.f, 0, true},
                    WheelCase{"LeftThreeAway", kPlacementX, kPlacementY, kSat_ProcMode, 1, 3.f, 0, true},
                    WheelCase{"RightTruncatedToward", kPlacementX, kPlacementY, kSat_ProcMode, 2, -2.7f, 4, true},
                    WheelCase{"HalfNotch", kPlacementX, kPlacementY, kSat_ProcMode, 2, 0.5f, 2, true},
                    WheelCase{"ModeAway", kModeX, kModeY, kSat_mode, 2, 1.f, 2, false},
                    WheelCase{"ModeToward", kModeX, kModeY, kSat_mode, 2, -1.f, 2, false},
                    WheelCase{"VisibleType", kLeftTypeX, kLeftTypeY, kMeter_mode, 2, 1.f, 2, false},
                    WheelCase{"InvisibleType", kLeftTypeX, kLeftTypeY, kMeter_mode, 2, -1.f, 2, false}),
  [](const auto& info) { return std::string(info.param.name); });

TEST(SelectorWheelValue, UsesTheParametersOwnRange)
{
  iplug::IParam offset;
  offset.InitInt("Offset", 3, 2, 6);
  offset.Set(4);
  // 4 plus one notch lowers to 3, and (3 - 2) / (6 - 2) = 0.25 normalized; nine notches clamp to
  // 2, giving 0.0.
  EXPECT_DOUBLE_EQ(*SelectorWheelValue(offset, 1.f), 0.25); // 3 of 2..6
  EXPECT_DOUBLE_EQ(*SelectorWheelValue(offset, 9.f), 0.0);
  iplug::IParam single;
  single.InitInt("Single", 0, 0, 0);
  // A range with a single value gives no result.
  EXPECT_FALSE(SelectorWheelValue(single, 1.f).has_value());
}

TEST(SelectorWheelValue, WithoutAParameterTheWheelDoesNothing)
{
  EditorSession s;
  IBPopupMenuKS* loose = nullptr;
  s.Host().OnUIThread([&] {
    // A selector with no parameter, attached on the UI thread, so the wheel has nothing to change.
    loose = new IBPopupMenuKS(0, 400, iplug::igraphics::kNoParameter, s.UI().LoadBitmap("drop_chmode.png", 5), true,
                              false, false);
    s.UI().AttachControl(loose);
  });
  s.ClearRecords();
  s.Host().Wheel(10, 410, -1.f);
  EXPECT_EQ(loose->GetValue(), 0.0);
  EXPECT_TRUE(s.Plugin().Reports().empty());
}

TEST(SelectorDrawing, ValueFramesOfTheLayoutSelectors)
{
  EditorSession s;
  for (int v = 0; v < 5; ++v)
  {
    s.SetFromHost(kSat_ProcMode, v);
    // Frames are one-based: value v shows frame v + 1.
    EXPECT_EQ(s.ControlAs<IBPopupMenuKS>(kPlacementIdx)->CurrentFrame(), v + 1);
  }
  for (int v = 0; v < 4; ++v)
  {
    s.SetFromHost(kSat_mode, v);
    EXPECT_EQ(s.ControlAs<IBPopupMenuKS>(kModeIdx)->CurrentFrame(), v + 1);
  }
}

TEST(SelectorDrawing, VisibleTypeTextsMatchEachOther)
{
  EditorSession s;
  std::vector<uint64_t> seen;
  for (int v = 0; v < 5; ++v)
  {
    s.SetFromHost(kMeter_mode, v);
    s.Host().DrawFrame();
    const uint64_t left = AreaDigest(s.Host(), s.Control(33)->GetRECT());
    // Both faces are the same picture, so the same text gives the same pixels 220 to the right.
    EXPECT_EQ(AreaDigest(s.Host(), s.Control(45)->GetRECT()), left) << kTypes[static_cast<size_t>(v)];
    // Each meter-type text must differ from every earlier one.
    for (uint64_t other : seen) EXPECT_NE(other, left) << kTypes[static_cast<size_t>(v)];
    seen.push_back(left);
  }
}

TEST(SelectorDrawing, InvisibleSelectorsLeaveNoTrace)
{
  EditorSession s;
  s.SetFromHost(kMeter_mode, 2);
  s.Host().DrawFrame();
  const IRECT all(0, 0, 468, 450);
  const uint64_t with = AreaDigest(s.Host(), all);
  s.Host().OnUIThread([&] {
    // Hiding the meter-type selectors 40 and 52 must not change any pixel.
    s.Control(40)->Hide(true);
    s.Control(52)->Hide(true);
  });
  s.Host().DrawFrame();
  EXPECT_EQ(AreaDigest(s.Host(), all), with);
}

TEST(SelectorDrawing, HoverFramesAndHidden)
{
  EditorSession s;
  const IRECT spot(10, 400, 77, 422);
  s.Host().DrawFrame();
  const uint64_t empty = AreaDigest(s.Host(), spot);
  IBPopupMenuKS* hover = nullptr;
  IBPopupMenuKS* hidden = nullptr;
  s.Host().OnUIThread([&] {
    const IBitmap bitmap = s.UI().LoadBitmap("drop_chmode.png", 5);
    // A selector that must draw nothing over the spot, yet still opens its menu when clicked.
    hidden = new IBPopupMenuKS(10, 400, kSat_ProcMode, bitmap, false, true, false);
    s.UI().AttachControl(hidden);
    // Shows frame 1 normally and frame 2 while the pointer is over it.
    hover = new IBPopupMenuKS(100, 400, kSat_ProcMode, bitmap, false, false, true);
    s.UI().AttachControl(hover);
  });
  s.SetFromHost(kSat_ProcMode, 4);
  s.Host().DrawFrame();
  EXPECT_EQ(AreaDigest(s.Host(), spot), empty);
  EXPECT_EQ(hover->CurrentFrame(), 1);
  s.Host().Move(120, 410);
  EXPECT_EQ(hover->CurrentFrame(), 2);
  s.Host().Move(300, 300);
  EXPECT_EQ(hover->CurrentFrame(), 1);
  // Hidden still takes the mouse.
  s.Host().Click(20, 410);
  // The hidden selector opens a menu with Side checked, matching the value 4 set above.
  EXPECT_EQ(OpenMenuItems(s.UI()), Marked(kPlacements, 4));
}

// The styled background is never switched on in the editor; a test selector switches it on.
class StyledSelector : public IVPopupMenuKS
{
public:
  StyledSelector(const IRECT& r) : IVPopupMenuKS(r, kNoParameter, kDefaultValueText, false, true)
  {
    // Turned on after the base constructor runs.
    mStyledBackground = true;
  }
};

TEST(SelectorDrawing, StyledBackgroundFillsBlackWithAGreyFrame)
{
  // The default popup menu style's frame colour, text size and entry text alignment.
  EXPECT_EQ(kDefaultPopupMenuStyle.mFrameColor, COLOR_LIGHT_GRAY);
  EXPECT_EQ(kDefaultPopupMenuStyle.mText.mSize, 14.f);
  EXPECT_EQ(kDefaultPopupMenuStyle.mEntryText.mVAlign, EVAlign::Bottom);
  EditorSession s;
  s.Host().OnUIThread([&] { s.UI().AttachControl(new StyledSelector(IRECT(200, 380, 260, 420))); });
  s.Host().DrawFrame();
  // The centre of the control is filled with opaque black.
  EXPECT_EQ(s.Host().ReadPixel(230, 400), 0xFF000000u);
  // The 1-pixel outline straddles the edge: grey over the black fill.
  const uint32_t edge = s.Host().ReadPixel(200, 400);
  // Channels taken as packed in this order, as the black value above shows; grey means equal
  // channels between 0x60 and 0xC8.
  const uint32_t r = (edge >> 16) & 0xFF, g = (edge >> 8) & 0xFF, b = edge & 0xFF;
  EXPECT_EQ(r, g);
  EXPECT_EQ(g, b);
  EXPECT_GE(r, 0x60u);
  EXPECT_LE(r, 0xC8u);
}
} // namespace
