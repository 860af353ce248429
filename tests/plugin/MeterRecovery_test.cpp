#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "ChainFixture.h"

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
} // namespace
