#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "ChainFixture.h"
#include "editor/MeterDisplay.h"

namespace
{
struct BadInput
{
  const char* name;
  double value;
};

// Bad samples reach the meters of every type; once clean audio follows, every meter and its
// envelope read finite levels again.
TEST(MeterRecovery, EveryMeterTypeAfterBadSamples)
{
  const BadInput kBad[] = {
    {"NaN", std::numeric_limits<double>::quiet_NaN()},
    {"+infinity", std::numeric_limits<double>::infinity()},
    {"-infinity", -std::numeric_limits<double>::infinity()},
    {"huge", 1e300},
  };
  for (const BadInput& bad : kBad)
    for (int type = 0; type < 5; ++type)
    {
      SCOPED_TRACE(std::string(bad.name) + ", meter type " + std::to_string(type));
      Chain chain(48000.0, 256, 0);
      chain.P().mMeterMode = type;
      chain.P().mMeterDisplayMode = kMeterDisplayInOut;
      chain.P().InitDsp();
      std::vector<double> in(256, bad.value);
      chain.Run(in);
      // Two seconds of a clean tone: longer than every meter's window.
      std::vector<double> tone(96000);
      for (size_t i = 0; i < tone.size(); ++i) tone[i] = 0.5 * std::sin(0.05 * static_cast<double>(i));
      const Chain::Out out = chain.Run(tone);
      EXPECT_TRUE(std::isfinite(out.l.back()));
      for (size_t m = 0; m < 4; ++m)
      {
        const LevelMeter& meter = chain.P().mMeters[m];
        EXPECT_TRUE(std::isfinite(meter.mLevel.load())) << "meter " << m;
        EXPECT_TRUE(std::isfinite(meter.mEnvelope.mValue)) << "meter " << m;
      }
    }
}

// A read-out is "-INF" or a finite number.
bool IsReadout(const std::string& text)
{
  if (text == "-INF") return true;
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  return end != text.c_str() && *end == '\0' && std::isfinite(v);
}

// At rates where the loudness weighting cannot run, every meter type still reads finite levels,
// the display shows numbers or "-INF", and the audio is what it is with any other meter.
TEST(MeterRecovery, VeryLowRatesKeepEveryLevelFinite)
{
  for (double rate : {1000.0, 2000.0, 3000.0})
  {
    std::vector<double> tone(static_cast<size_t>(4.0 * rate)); // longer than every window
    for (size_t i = 0; i < tone.size(); ++i) tone[i] = 0.5 * std::sin(2.0 * M_PI * 0.07 * static_cast<double>(i));
    std::vector<double> peakOutput;
    for (int type = 0; type < 5; ++type)
      for (int display : {kMeterDisplayIn, kMeterDisplayInOut})
      {
        SCOPED_TRACE("rate " + std::to_string(rate) + ", meter type " + std::to_string(type) + ", display " +
                     std::to_string(display));
        Chain chain(rate, 64, 0);
        Ombrelnogpu& p = chain.P();
        p.mMeterMode = type;
        p.mMeterDisplayMode = display;
        p.InitDsp();
        const Chain::Out out = chain.Run(tone);
        if (peakOutput.empty()) peakOutput = out.l;
        EXPECT_EQ(out.l, peakOutput); // the meters never touch the audio
        MeterDisplayInput in;
        in.mMeterType = type;
        in.mRefs = {p.mRefPEAK, p.mRefRMS, p.mRefEBUML, p.mRefEBUSL, p.mRefVU};
        in.mDisplayMode = display;
        for (size_t m = 0; m < 4; ++m)
        {
          const LevelMeter& meter = p.mMeters[m];
          EXPECT_TRUE(std::isfinite(meter.mLevel.load())) << "meter " << m;
          EXPECT_TRUE(std::isfinite(meter.mLevelMaxShown.load())) << "meter " << m;
          EXPECT_TRUE(std::isfinite(meter.mEnvelope.mValue)) << "meter " << m;
          in.mMeters[m] = ReadMeterSnapshot(meter);
        }
        const MeterDisplayView view = ComputeMeterDisplay(in, p.mVUNeedleShape);
        for (const MeterSideView& side : view.mSides)
        {
          EXPECT_TRUE(IsReadout(side.mHeld)) << side.mHeld;
          EXPECT_TRUE(IsReadout(side.mMax)) << side.mMax;
          EXPECT_TRUE(std::isfinite(side.mNeedle));
          EXPECT_TRUE(std::isfinite(side.mPeakNeedle));
        }
      }
  }
}
} // namespace
