#include <gtest/gtest.h>

#include "MeterProbe.h"

// Real audio through the plug-in to the editor's meters, 48 kHz, stereo 1 kHz sine at phase 0.
namespace
{
constexpr int kLeftNeedle = 37, kLeftLamp = 35, kLeftHeld = 31, kLeftRef = 32, kLeftMax = 34;
constexpr int kRightNeedle = 49, kRightLamp = 47, kRightHeld = 43, kRightMax = 46;
constexpr int kClipLed = 19, kLeftFace = 29;

TEST(MeterAudio, SineReadings)
{
  struct Case
  {
    int meterType;
    double amplitude;
    double seconds;
    int needle;
    const char* readout;
    int lamp;
    const char* ref;
  };
  // "RMS" adds 3 dB to a sine (not 3.0103): 0.25 reads -12 + 3 - (-18).
  const Case cases[] = {{kMeterPeak, 0.5, 0.5, 19, "-6.0", 1, "0"}, {kMeterRms, 0.25, 1.0, 51, "5.9", 2, "-18"}};
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.meterType);
    EditorSession s;
    s.SetFromHost(kMeter_mode, c.meterType);
    SinePlayer audio(s, 48000.0);
    audio.Play(c.amplitude, c.seconds);
    for (int needle : {kLeftNeedle, kRightNeedle}) EXPECT_EQ(FrameOf(s, needle), c.needle);
    for (int text : {kLeftHeld, kLeftMax, kRightHeld, kRightMax}) EXPECT_EQ(TextOf(s, text), c.readout) << text;
    EXPECT_EQ(FrameOf(s, kLeftLamp), c.lamp);
    EXPECT_EQ(FrameOf(s, kRightLamp), c.lamp);
    EXPECT_EQ(TextOf(s, kLeftRef), c.ref);

    // A press on a face clears the meters; one tick with no audio shows it.
    const auto& face = s.Control(kLeftFace)->GetRECT();
    s.Approach(face.MW(), face.MH());
    s.Host().Click(face.MW(), face.MH());
    s.Host().IdleTick();
    EXPECT_EQ(FrameOf(s, kLeftNeedle), 1);
    EXPECT_EQ(TextOf(s, kLeftHeld), "-INF");
    EXPECT_EQ(TextOf(s, kLeftMax), "-INF");
  }
}

// The LED holds 3 s after a clip, then until the release has died away; with the clipper off it
// still shows what would have been clipped.
TEST(MeterAudio, ClipLedHoldsAfterABurst)
{
  for (int clipOn : {1, 0})
  {
    SCOPED_TRACE(clipOn);
    EditorSession s;
    SinePlayer audio(s, 48000.0);
    s.SetFromHost(kClipCeiling, -6.0);
    s.SetFromHost(kClipoffon, clipOn);
    audio.Play(1.0, 0.05);
    audio.Play(0.0, 2.8);
    EXPECT_EQ(FrameOf(s, kClipLed), 2);
    audio.Play(0.0, 1.4);
    EXPECT_EQ(FrameOf(s, kClipLed), 1);
  }
}

// In mono the right meter is no longer fed: its held value from the stereo moment goes too.
TEST(MeterAudio, ForceMonoClearsTheRightHeldReadout)
{
  EditorSession s;
  s.SetFromHost(kMeter_displaymode, kMeterDisplayOut);
  SinePlayer audio(s, 48000.0);
  audio.Play(0.5, 0.3);
  ASSERT_NE(TextOf(s, kRightHeld), "-INF");
  s.SetFromHost(kProc_forcemono, 1);
  audio.Play(0.5, 0.1);
  EXPECT_EQ(TextOf(s, kRightHeld), "-INF");
  EXPECT_EQ(TextOf(s, kRightMax), "-INF");
  EXPECT_EQ(FrameOf(s, kRightNeedle), 1);
}
} // namespace
