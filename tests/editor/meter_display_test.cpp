/*
 * Drives the editor's meters from stored meter values rather than audio. Each test sets levels
 * through SetMeter and picks meter type and display mode as host parameter changes. It then calls
 * RefreshMeters and reads back needle and lamp frames, read-out texts and which faces are shown.
 * The fixture holds one open EditorSession with two inputs and two outputs. Its tests cover
 * dB-to-frame and dB-to-text conversion per meter type, which meters the needles follow for each
 * mode and channel layout, bypass, and the clip LED. A separate test checks that a refresh changes
 * nothing without a finished layout or with a stored index out of range.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "MeterProbe.h"

// Needle, peak needle, lamp and read-outs for the levels the meters hold, on the real layout.
namespace
{
// Control indices of the real layout, the same ones that ExpectMembers checks in layout_test.
constexpr int kLeftNeedle = 37, kLeftPeak = 36, kLeftLamp = 35, kLeftHeld = 31, kLeftRef = 32, kLeftMax = 34;
constexpr int kRightNeedle = 49, kRightPeak = 48, kRightLamp = 47, kRightHeld = 43, kRightRef = 44, kRightMax = 46;
constexpr int kLeftFace = 29, kLeftOff = 30, kRightFace = 41, kRightOff = 42, kClipLed = 19;

// One row of the conversion table. Levels are linear amplitudes, ref and offsetGain apply only
// when set, and needle, peak and lamp are frames, with 1 for the resting state.
struct Reading
{
  const char* name;
  int meterType;
  std::optional<double> ref; // the type's reference parameter, when not its default
  double level, held, maximum; // linear
  std::optional<double> offsetGain;
  int needle, peak;
  // A null heldText also skips maxText; such rows check only the needle, peak and lamp.
  const char* heldText; // null: not checked
  const char* maxText;
  int lamp;
};

const double kNaN = std::numeric_limits<double>::quiet_NaN();

std::vector<Reading> Readings()
{
  // a to h are dB values in linear form. With the VU default reference of -18, a read-out is the
  // level plus 18: -21.5 reads -3.5, -78 reads -60.0, and -150 reads -132.0. The lamp stays at
  // frame 1 exactly at -18 and lights at -17.98. In the PEAK rows, with reference 0, -143.9 still
  // prints while -150 shows -INF.
  const double a = LinFromDb(-21.5), b = LinFromDb(-78), c = LinFromDb(-38), d = LinFromDb(-16.5);
  const double e = LinFromDb(-150), f = LinFromDb(-14), g = LinFromDb(-12), h = LinFromDb(-15);
  return {
    {"silence", kMeterVu, {}, 0, 0, 0, {}, 1, 1, "-INF", "-INF", 1},
    {"-21.5", kMeterVu, {}, a, a, a, {}, 28, 28, "-3.5", "-3.5", 1},
    {"held -12, max lin 0.5", kMeterVu, {}, a, g, 0.5, {}, 28, 51, "6.0", "12.0", 1},
    {"-78", kMeterVu, {}, b, b, b, {}, 3, 3, "-60.0", "-60.0", 1},
    {"-38", kMeterVu, {}, c, c, c, {}, 5, 5, "-20.0", "-20.0", 1},
    {"-16.5, max -14", kMeterVu, {}, d, d, f, {}, 42, 42, "1.5", "4.0", 2},
    {"at the reference", kMeterVu, {}, LinFromDb(-18), LinFromDb(-18), LinFromDb(-18), {}, 38, 38, nullptr, nullptr, 1},
    {"0.02 dB above", kMeterVu, {}, LinFromDb(-17.98), LinFromDb(-17.98), LinFromDb(-17.98), {}, 38, 38, nullptr, nullptr, 2},
    {"-150", kMeterVu, {}, e, e, e, {}, 1, 1, "-132.0", "-132.0", 1},
    {"PEAK lin 0.5", kMeterPeak, {}, 0.5, 0.5, 0.5, {}, 19, 19, "-6.0", "-6.0", 1},
    {"PEAK held just above -144", kMeterPeak, {}, e, LinFromDb(-143.9), e, {}, 1, 1, "-143.9", "-INF", 1},
    {"RMS with the 3 dB offset", kMeterRms, {}, 0.1767767, 0.1767767, 0.1767767, LinFromDb(3), 51, 46, "2.9", "5.9", 2},
    {"EBU SL, ref -12", kMeterEbuSl, -12.0, h, h, h, {}, 29, 29, "-3.0", "-3.0", 1},
    {"NaN", kMeterVu, {}, kNaN, kNaN, kNaN, {}, 1, 1, "-INF", "-INF", 1},
  };
}

// Indexed by meter type, so the types must run 0 to 4 as PEAK, RMS, EBU ML, EBU SL and VU.
// ReferenceTextPerMeterType relies on the same order.
const int kRefParamOfType[] = {kMeter_refPEAK, kMeter_refRMS, kMeter_refEBUML, kMeter_refEBUSL, kMeter_refVU};

class MeterDisplay : public ::testing::Test
{
protected:
  // Two inputs and two outputs before each test, so the right meter stays live unless a test
  // changes the channels.
  MeterDisplay() { s.Host().SetChannels(2, 2); }

  void Show(int meterType, int displayMode)
  {
    s.SetFromHost(kMeter_mode, meterType);
    s.SetFromHost(kMeter_displaymode, displayMode);
  }
  EditorSession s;
};

TEST_F(MeterDisplay, ReadingsToNeedlesLampsAndReadouts)
{
  for (const Reading& r : Readings())
  {
    SCOPED_TRACE(r.name);
    Show(r.meterType, kMeterDisplayOut);
    const int refParam = kRefParamOfType[r.meterType];
    // Every row resets the reference to its type's default unless the row names one, so the EBU SL
    // row's -12 does not carry into the next row.
    s.SetFromHost(refParam, r.ref.value_or(s.Plugin().GetParam(refParam)->GetDefault()));
    // All four meters are zeroed, and the row's values go to meter 2, which the left needle
    // follows in Out mode.
    for (int m = 0; m < 4; ++m) SetMeter(s.Plugin(), m, 0, 0, 0);
    if (r.offsetGain) s.Plugin().mMeters[2].mOffsetGain.store(*r.offsetGain);
    SetMeter(s.Plugin(), 2, r.level, r.held, r.maximum);
    RefreshMeters(s);

    EXPECT_EQ(FrameOf(s, kLeftNeedle), r.needle);
    EXPECT_EQ(FrameOf(s, kLeftPeak), r.peak);
    if (r.heldText)
    {
      EXPECT_EQ(TextOf(s, kLeftHeld), r.heldText);
      EXPECT_EQ(TextOf(s, kLeftMax), r.maxText);
    }
    EXPECT_EQ(FrameOf(s, kLeftLamp), r.lamp);
  }
}

TEST_F(MeterDisplay, ReferenceTextPerMeterType)
{
  // Expected reference text for types 0 to 4, in the order of kRefParamOfType.
  const char* expected[] = {"0", "-18", "-23", "-23", "-18"};
  for (int type = 0; type < 5; ++type)
  {
    Show(type, kMeterDisplayOut);
    RefreshMeters(s);
    EXPECT_EQ(TextOf(s, kLeftRef), expected[type]) << type;
    EXPECT_EQ(TextOf(s, kRightRef), expected[type]) << type;
  }
  Show(kMeterVu, kMeterDisplayOut);
  s.SetFromHost(kMeter_refVU, -12.0);
  RefreshMeters(s);
  EXPECT_EQ(TextOf(s, kLeftRef), "-12");
}

// Four distinct levels, one per meter: which two the needles show, and the right meter in mono.
TEST_F(MeterDisplay, WhichMetersShowAndTheMonoRightMeter)
{
  struct Case
  {
    const char* name;
    int outputs;
    int forceMono;
    int mode;
    int leftFrame, rightFrame;
    bool rightLive;
  };
  // With one output or Force Mono, only In/Out keeps the right meter live, showing meter 2 there.
  const Case cases[] = {
    {"stereo In", 2, 0, kMeterDisplayIn, 28, 3, true},
    {"stereo Out", 2, 0, kMeterDisplayOut, 42, 5, true},
    {"stereo In/Out", 2, 0, kMeterDisplayInOut, 28, 42, true},
    {"one output In", 1, 0, kMeterDisplayIn, 28, 1, false},
    {"one output Out", 1, 0, kMeterDisplayOut, 42, 1, false},
    {"one output In/Out", 1, 0, kMeterDisplayInOut, 28, 42, true},
    {"Force Mono In", 2, 1, kMeterDisplayIn, 28, 1, false},
    {"Force Mono Out", 2, 1, kMeterDisplayOut, 42, 1, false},
    {"Force Mono In/Out", 2, 1, kMeterDisplayInOut, 28, 42, true},
  };
  // Meters 0 to 3 get these levels. In shows meters 0 and 1 (frames 28 and 3), Out shows meters 2
  // and 3 (42 and 5), and In/Out shows meters 0 and 2 (28 and 42).
  const double levels[] = {-21.5, -78, -16.5, -38};
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    s.Host().SetChannels(2, c.outputs);
    s.SetFromHost(kProc_forcemono, c.forceMono);
    Show(kMeterVu, c.mode);
    for (int m = 0; m < 4; ++m)
    {
      const double lin = LinFromDb(levels[m]);
      SetMeter(s.Plugin(), m, lin, lin, lin);
    }
    s.Host().IdleTick();
    RefreshMeters(s);

    EXPECT_EQ(FrameOf(s, kLeftNeedle), c.leftFrame);
    EXPECT_EQ(FrameOf(s, kRightNeedle), c.rightFrame);
    EXPECT_EQ(FrameOf(s, kRightPeak), c.rightFrame);
    EXPECT_EQ(Shown(s, kRightFace), c.rightLive);
    EXPECT_EQ(Shown(s, kRightOff), !c.rightLive);
    EXPECT_TRUE(Shown(s, kLeftFace));
    if (!c.rightLive)
    {
      EXPECT_EQ(TextOf(s, kRightHeld), "-INF");
      EXPECT_EQ(TextOf(s, kRightMax), "-INF");
      EXPECT_EQ(FrameOf(s, kRightLamp), 1);
    }
  }
}

// The plug-in's own bypass and the host's: needles down, read-outs blank, faces off, and the clip
// LED keeps what it showed. The host's rows need one idle tick and nothing else.
TEST_F(MeterDisplay, BypassDropsTheNeedlesAndKeepsTheClipLed)
{
  struct Case
  {
    const char* name;
    int bypass;
    bool host;
    int outputs;
    bool bypassed;
  };
  const Case cases[] = {
    {"ByPass on", 1, false, 2, true},
    {"host bypass", 0, true, 2, true},
    {"both off, stereo", 0, false, 2, false},
    {"both off, mono", 0, false, 1, false},
  };
  Show(kMeterVu, kMeterDisplayOut);
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    s.Host().SetChannels(2, c.outputs);
    const double lin = LinFromDb(-16.5);
    for (int m = 0; m < 4; ++m) SetMeter(s.Plugin(), m, lin, lin, lin);
    // An inverted envelope at 0.2 lights the LED at frame 2, which is asserted before bypass
    // changes anything.
    s.Plugin().mClipEnvelope.StoreValue(0.2);
    s.Plugin().mClipEnvelope.SetInverted(true);
    RefreshMeters(s);
    ASSERT_EQ(FrameOf(s, kClipLed), 2);

    s.SetFromHost(kProc_bypass, c.bypass);
    s.Host().SetBypassed(c.host);
    // The envelope drops to 0 after the bypass change. A bypassed editor must still show frame 2,
    // while a live one refreshes to frame 1.
    s.Plugin().mClipEnvelope.StoreValue(0.0);
    s.Host().IdleTick();
    if (!c.bypassed) RefreshMeters(s); // audio runs again

    // A level of -16.5 against the -18 reference puts a live needle at frame 42 and lights the
    // lamp.
    const int live = c.bypassed ? 1 : 42;
    EXPECT_EQ(FrameOf(s, kLeftNeedle), live);
    EXPECT_EQ(FrameOf(s, kLeftPeak), live);
    EXPECT_EQ(FrameOf(s, kLeftLamp), c.bypassed ? 1 : 2);
    const bool stereo = c.outputs == 2;
    EXPECT_EQ(FrameOf(s, kRightNeedle), c.bypassed || !stereo ? 1 : 42);
    if (c.bypassed)
    {
      for (int idx : {kLeftHeld, kLeftMax, kRightHeld, kRightMax}) EXPECT_EQ(TextOf(s, idx), "-INF") << idx;
      // A bypassed reference read-out is four spaces, not an empty string.
      EXPECT_EQ(TextOf(s, kLeftRef), "    ");
      EXPECT_EQ(TextOf(s, kRightRef), "    ");
      EXPECT_EQ(FrameOf(s, kClipLed), 2) << "the LED keeps its state";
    }
    else
    {
      EXPECT_EQ(TextOf(s, kLeftRef), "-18");
      EXPECT_EQ(FrameOf(s, kClipLed), 1);
    }
    EXPECT_EQ(Shown(s, kLeftFace), !c.bypassed);
    EXPECT_EQ(Shown(s, kLeftOff), c.bypassed);
    EXPECT_EQ(Shown(s, kRightFace), !c.bypassed && stereo);
    EXPECT_EQ(Shown(s, kRightOff), c.bypassed || !stereo);
  }
}

// With the envelope inverted, a value of 0 leaves the LED at frame 1 and 0.2 lights it at frame 2.
TEST_F(MeterDisplay, ClipLedFromTheEnvelope)
{
  s.Plugin().mClipEnvelope.SetInverted(true);
  for (auto [value, frame] : {std::pair{0.0, 1}, std::pair{0.2, 2}})
  {
    s.Plugin().mClipEnvelope.StoreValue(value);
    RefreshMeters(s);
    EXPECT_EQ(FrameOf(s, kClipLed), frame) << value;
  }
}

// Closed, before the layout has finished, or with the controls gone: nothing is touched.
TEST(MeterDisplayGuard, DoesNothingWithoutAFinishedLayout)
{
  EditorSession s;
  SetMeter(s.Plugin(), 0, 0.5, 0.5, 0.5);
  // With mLayoutDone false, the 0.5 stored on meter 0 must not move the left needle.
  s.Plugin().mLayoutDone = false;
  RefreshMeters(s);
  EXPECT_EQ(FrameOf(s, kLeftNeedle), 1);
  s.Plugin().mLayoutDone = true;
  // An out-of-range index in the right meter's controls stops the whole refresh, so the left
  // needle stays at frame 1 as well.
  s.Plugin().mMeterCtrls[1].mMaxText = 100000;
  RefreshMeters(s);
  EXPECT_EQ(FrameOf(s, kLeftNeedle), 1);
  s.Plugin().mMeterCtrls[1].mMaxText = kRightMax;
  s.Host().CloseEditor();
  // Called with the editor closed; the test passes only if this call returns normally.
  s.Plugin().UpdateMeterDisplay();
}
} // namespace
