/*
 * Drives the real layout's knobs through drags, wheel notches and modifier keys under the VST2 and
 * AAX key maps. Each test checks the resulting plain value, the display text, and how many values
 * reach the plugin and the host. Start sets a value from the host and clears the records first, so
 * the counts cover the gesture alone. Another test checks that the cursor hides during a drag.
 */
#include <gtest/gtest.h>

#include "EditorFixture.h"
#include "platform/iplug/graphics/headless/HeadlessWindow.h"

using namespace iplug::igraphics;

namespace
{
// Builds modifiers with only shift, ctrl and alt set.
IMouseMod Mods(bool shift, bool ctrl, bool alt)
{
  IMouseMod m;
  m.S = shift;
  m.C = ctrl;
  m.A = alt;
  return m;
}
const IMouseMod kNone = Mods(false, false, false);
const IMouseMod kShift = Mods(true, false, false);
const IMouseMod kCtrl = Mods(false, true, false);
const IMouseMod kAlt = Mods(false, false, true);
const IMouseMod kCtrlShift = Mods(true, true, false);

// Knob centres, editor pixels.
constexpr float kInX = 48, kInY = 207;        // 20, input trim, 30 px
constexpr float kCeilX = 268, kCeilY = 290;   // 18, clip ceiling, 42 px
constexpr float kMixX = 384, kMixY = 210;     // 60, mix, 24 px
constexpr float kOddX = 296, kOddY = 389;     // 58, odd harmonics, 54 px
constexpr float kStageX = 72, kStageY = 389;  // 56, stages, 54 px

// The keys of one format, typed out; each test row says what it expects per format.
struct Format
{
  const char* name;
  const KnobKeyMap* keys;
  // The modifiers each format uses for reset to default, fine drag, and a third that drags like no
  // modifier; VST2 resets with Ctrl, AAX with Alt.
  IMouseMod reset, fine, other;
  // Input trim from 0 after one Shift notch up; whether Shift turns Mix in 1000 notches.
  double shiftNotch;
  bool shiftIsFineWheel;
};

// One Shift notch moves input trim 0.048 under VST2 (a fine wheel) but 0.48 under AAX, the same as
// no modifier.
const Format kFormats[] = {
  {"VST2", &kVST2KnobKeys, kCtrl, kShift, kAlt, 0.048, true},
  {"AAX", &kAAXKnobKeys, kAlt, kCtrl, kShift, 0.48, false},
};

class KnobGesture : public ::testing::TestWithParam<Format>
{
protected:
  // The session is built with the format's key map, so every gesture is read with that format's
  // keys.
  KnobGesture() : s(GetParam().keys) {}

  void Start(int param, double plain)
  {
    s.SetFromHost(param, plain);
    s.ClearRecords();
  }

  EditorSession s;
};

TEST_P(KnobGesture, DragMovesByGearedHeight)
{
  Start(kProc_inputtrim, 0.0);
  // Twelve pixels up give 4.8, that is 0.4 per pixel; a fine drag gives 0.04 per pixel, so 0.48,
  // which is shown rounded as "0.5".
  s.Drag(kInX, kInY, -12);
  EXPECT_NEAR(s.Plain(kProc_inputtrim), 4.8, 1e-9);
  EXPECT_EQ(s.Display(kProc_inputtrim), "4.8");
  // The Drag helper yields one report and one host inform, while twelve separate moves below yield
  // twelve reports and the same value.
  ASSERT_EQ(s.Plugin().UIReports(kProc_inputtrim).size(), 1u);
  ASSERT_EQ(s.HostInforms(kProc_inputtrim).size(), 1u);
  EXPECT_NEAR(s.HostInforms(kProc_inputtrim)[0], 4.8, 1e-9);

  Start(kProc_inputtrim, 0.0);
  s.Drag(kInX, kInY, -12, GetParam().fine);
  EXPECT_NEAR(s.Plain(kProc_inputtrim), 0.48, 1e-9);
  EXPECT_EQ(s.Display(kProc_inputtrim), "0.5");

  Start(kProc_inputtrim, 0.0);
  s.Approach(kInX, kInY);
  s.Host().Press(kInX, kInY);
  for (int i = 1; i <= 12; ++i) s.Host().Move(kInX, kInY - static_cast<float>(i));
  s.Host().Release(kInX, kInY - 12);
  EXPECT_NEAR(s.Plain(kProc_inputtrim), 4.8, 1e-12);
  EXPECT_EQ(s.Plugin().UIReports(kProc_inputtrim).size(), 12u);
}

TEST_P(KnobGesture, ModifierKeysOfTheFormat)
{
  struct Row
  {
    IMouseMod mod;
    double expected;
    size_t reports;
  };
  const Format& f = GetParam();
  // Starting from 6: reset gives the default 0, fine gives 6 + 0.48 = 6.48, and the third modifier
  // gives 6 + 4.8 = 10.8.
  const Row rows[] = {{f.reset, 0.0, 1}, {f.fine, 6.48, 1}, {f.other, 10.8, 1}};
  for (const Row& r : rows)
  {
    Start(kProc_inputtrim, 6.0);
    s.Drag(kInX, kInY, -12, r.mod);
    EXPECT_NEAR(s.Plain(kProc_inputtrim), r.expected, 1e-9) << f.name;
    EXPECT_EQ(s.Plugin().UIReports(kProc_inputtrim).size(), r.reports) << f.name;
  }
}

TEST_P(KnobGesture, DragAfterResetStartsFromTheDefault)
{
  Start(kProc_inputtrim, 6.0);
  s.Approach(kInX, kInY);
  // The reset happens on press; the drag then continues without the key from 0, so 12 px give 4.8.
  // No informed value reaches 5, which a drag from 6 would have passed.
  s.Host().Press(kInX, kInY, GetParam().reset);
  EXPECT_NEAR(s.Plain(kProc_inputtrim), 0.0, 1e-12);
  s.Host().Move(kInX, kInY - 12, kNone); // the key is let go, the button stays down
  s.Host().Release(kInX, kInY - 12, kNone);
  EXPECT_NEAR(s.Plain(kProc_inputtrim), 4.8, 1e-9);
  for (double sent : s.HostInforms(kProc_inputtrim)) EXPECT_LT(sent, 5.0);
}

TEST_P(KnobGesture, RangesAndReversal)
{
  // Knob heights differ but each has its own gearing: 42 px down take the ceiling from -0.1 to
  // -15.1, and 48 px down take mix from 100 to 50.
  Start(kClipCeiling, -0.1);
  s.Drag(kCeilX, kCeilY, 42);
  EXPECT_NEAR(s.Plain(kClipCeiling), -15.1, 1e-9);

  Start(kProc_mix, 100.0);
  s.Drag(kMixX, kMixY, 48);
  EXPECT_NEAR(s.Plain(kProc_mix), 50.0, 1e-9);

  Start(kProc_mix, 50.0);
  s.Approach(kMixX, kMixY);
  s.Host().Press(kMixX, kMixY);
  // The overshoot past 100 is dropped at the clamp: coming back 24 px from the clamped point gives
  // 100 - 24 * 50 / 48 = 75.
  s.Host().Move(kMixX, kMixY - 200);
  EXPECT_NEAR(s.Plain(kProc_mix), 100.0, 1e-9);
  s.Host().Move(kMixX, kMixY - 176);
  s.Host().Release(kMixX, kMixY - 176);
  EXPECT_NEAR(s.Plain(kProc_mix), 75.0, 1e-9);

  Start(kSat_driveodd, 0.0);
  // 108 px up take odd harmonics from 0 to 50.
  s.Drag(kOddX, kOddY, -108);
  EXPECT_NEAR(s.Plain(kSat_driveodd), 50.0, 1e-9);
}

TEST_P(KnobGesture, SteppedKnobTruncatesTowardZero)
{
  struct Row
  {
    double start;
    float dy;
    double expected;
  };
  // Each step needs 54 px, and partial steps truncate toward the start: -54 gives 2, -53 stays 1,
  // -300 clamps at 5, and 1 px down from 5 gives 4. Only the stepped value is reported, once.
  const Row rows[] = {{1, -54, 2}, {1, -53, 1}, {1, -300, 5}, {5, 1, 4}};
  for (const Row& r : rows)
  {
    Start(kSat_stages, r.start);
    s.Drag(kStageX, kStageY, r.dy);
    EXPECT_EQ(s.Plain(kSat_stages), r.expected) << r.start << " by " << r.dy;
    const auto reports = s.Plugin().UIReports(kSat_stages);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], r.expected);
  }
}

TEST_P(KnobGesture, WheelSteps)
{
  const Format& f = GetParam();
  struct Row
  {
    IMouseMod mod;
    double expected;
  };
  // Ctrl gives ten times the plain notch, and with Ctrl and Shift together Ctrl's 4.8 wins.
  const Row rows[] = {{kNone, 0.48}, {kCtrl, 4.8}, {kShift, f.shiftNotch}, {kCtrlShift, 4.8}};
  for (const Row& r : rows)
  {
    Start(kProc_inputtrim, 0.0);
    s.Host().Wheel(kInX, kInY, 1, r.mod);
    EXPECT_NEAR(s.Plain(kProc_inputtrim), r.expected, 1e-9) << f.name;
  }
}

TEST_P(KnobGesture, WheelCoversMixInNotches)
{
  const Format& f = GetParam();
  struct Row
  {
    IMouseMod mod;
    int notches;
  };
  // Mix covers 0 to 100 in 100 plain notches and 10 Ctrl notches; 1000 Shift notches only where
  // Shift is the fine wheel. The notch before the last must not yet show "wet".
  std::vector<Row> rows = {{kNone, 100}, {kCtrl, 10}};
  if (f.shiftIsFineWheel) rows.push_back({kShift, 1000});
  for (const Row& r : rows)
  {
    Start(kProc_mix, 0.0);
    for (int i = 0; i < r.notches - 1; ++i) s.Host().Wheel(kMixX, kMixY, 1, r.mod);
    EXPECT_NE(s.Display(kProc_mix), "wet") << r.notches;
    s.Host().Wheel(kMixX, kMixY, 1, r.mod);
    EXPECT_EQ(s.Display(kProc_mix), "wet") << r.notches;
  }
  // Mix already sits at 100, yet one more notch still reports 100 once.
  s.ClearRecords();
  s.Host().Wheel(kMixX, kMixY, 1);
  EXPECT_EQ(s.Plugin().UIReports(kProc_mix), (std::vector<double>{100.0}));
}

TEST_P(KnobGesture, WheelMovesStagesOneStepPerEvent)
{
  struct Row
  {
    double start;
    float notches;
    IMouseMod mod;
    double expected;
  };
  // Stages move one step per wheel event whatever the modifier or notch count (3 notches still
  // give 4), stop at 5 and 1, and a negative notch steps down.
  const Row rows[] = {{3, 1, kNone, 4},  {3, 1, kCtrl, 4}, {3, 1, kShift, 4}, {3, 1, kAlt, 4},
                      {3, 3, kNone, 4},  {5, 1, kNone, 5}, {1, -1, kNone, 1}, {3, -1, kCtrlShift, 2}};
  for (const Row& r : rows)
  {
    Start(kSat_stages, r.start);
    s.Host().Wheel(kStageX, kStageY, r.notches, r.mod);
    EXPECT_EQ(s.Plain(kSat_stages), r.expected) << r.start << " by " << r.notches;
  }
}

TEST_P(KnobGesture, CursorHiddenWhileDragging)
{
  // The headless window records each hide and show request, so a press must add one hide and the
  // release one show.
  HeadlessWindow* w = s.Host().Window();
  ASSERT_NE(w, nullptr);
  s.Approach(kInX, kInY);
  const size_t before = w->CursorHides().size();
  s.Host().Press(kInX, kInY);
  ASSERT_EQ(w->CursorHides().size(), before + 1);
  EXPECT_TRUE(w->CursorHides().back().hide);
  s.Host().Move(kInX, kInY - 5);
  s.Host().Release(kInX, kInY - 5);
  ASSERT_EQ(w->CursorHides().size(), before + 2);
  EXPECT_FALSE(w->CursorHides().back().hide);
}

// Lets gtest print a format by its name.
void PrintTo(const Format& f, std::ostream* os) { *os << f.name; }

// Test names take the format's name as their suffix.
INSTANTIATE_TEST_SUITE_P(Formats, KnobGesture, ::testing::ValuesIn(kFormats),
                         [](const auto& info) { return std::string(info.param.name); });
} // namespace
