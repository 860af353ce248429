#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "ChainFixture.h"

namespace
{
int PeakIndex(const std::vector<double>& v)
{
  return static_cast<int>(std::max_element(v.begin(), v.end(), [](double a, double b) { return std::fabs(a) < std::fabs(b); }) -
                          v.begin());
}

TEST(Oversampling, ImpulseComesOutExactlyTheReportedLatencyLate)
{
  struct Case
  {
    int osMode;
    int hostBlock; // longer than the set-up block of 64: processed in pieces
  };
  for (const Case& c : {Case{0, 64}, Case{1, 64}, Case{2, 64}, Case{1, 1000}, Case{2, 4096}, Case{2, 37}})
  {
    Chain chain(48000.0, 64, c.osMode);
    const int latency = chain.P().GetOversamplingLatency();
    EXPECT_EQ(latency, chain.P().mProcessingLatency) << c.osMode;
    if (c.osMode == 0)
      EXPECT_EQ(latency, 0);
    else
      EXPECT_GT(latency, 0);

    const int at = 3000;
    std::vector<double> in(8192, 0.0);
    in[at] = 0.5;
    const Chain::Out out = chain.Run(in, c.hostBlock);
    EXPECT_EQ(PeakIndex(out.l), at + latency) << c.osMode << " block " << c.hostBlock;
    EXPECT_NEAR(out.l[at + latency], 0.5, 0.05) << c.osMode;
    EXPECT_EQ(out.r, out.l);
    // Nothing comes out before the impulse could.
    for (int i = 0; i < at; ++i) ASSERT_NEAR(out.l[i], 0.0, 1e-6) << i;
  }
}

TEST(Oversampling, BlocksAreSilentWhileTheResamplersFill)
{
  for (int osMode : {1, 2})
  {
    Chain chain(48000.0, 64, osMode);
    const std::vector<double> in(64, 0.25);
    const Chain::Out first = chain.Run(in);
    EXPECT_TRUE(std::all_of(first.l.begin(), first.l.end(), [](double v) { return v == 0.0; })) << osMode;
    EXPECT_TRUE(std::all_of(first.r.begin(), first.r.end(), [](double v) { return v == 0.0; })) << osMode;

    // Once filled, a steady input comes out steady.
    Chain::Out later;
    for (int i = 0; i < 20; ++i) later = chain.Run(in);
    EXPECT_NEAR(later.l.back(), 0.25, 1e-6) << osMode;
  }
}

TEST(Oversampling, ForceMonoAndOneOutput)
{
  const std::vector<double> inL = Ramp(4096, -0.5, 0.5), inR(4096, 0.3);
  Chain mono(48000.0, 64, 1);
  mono.P().mForceMono = 1;
  const Chain::Out forced = mono.Run(inL, inR);
  EXPECT_EQ(forced.l, forced.r);
  EXPECT_NEAR(forced.l[3000 + mono.P().GetOversamplingLatency()], inL[3000], 1e-4);

  Chain one(48000.0, 64, 2);
  one.Host().SetChannels(1, 1);
  const Chain::Out single = one.Run(inL, inR);
  EXPECT_NEAR(single.l[3000 + one.P().GetOversamplingLatency()], inL[3000], 1e-4);
}

TEST(Oversampling, SwitchingTheFactorResetsTheEngine)
{
  Chain chain(44100.0, 128, 0);
  chain.ClassicSaturation();
  chain.P().mBypass = 1;
  chain.Run(std::vector<double>(44100, 0.5));
  ASSERT_GE(chain.P().mBypassFade.mState, 0.9999);

  chain.P().mOSMode = 1;
  const int latency = chain.P().InitDsp();
  EXPECT_EQ(latency, chain.P().GetOversamplingLatency());
  EXPECT_EQ(chain.P().mOversampler.mFactor, 2);
  // The fade starts again from the processed side.
  EXPECT_EQ(chain.P().mBypassFade.mState, 0.0);
  EXPECT_EQ(chain.P().mBypassFade.mCoef, std::pow(10.0, -1.0 / (0.05 * 88200.0)));
  EXPECT_EQ(chain.P().mMeterInterval.mInterval, 1764);
  EXPECT_EQ(chain.P().mSaturators[0].mSampleRate, 88200.0);
  for (const DelayLine& d : chain.P().mLatencyDelays)
  {
    EXPECT_EQ(d.GetSize(), 2048);
    EXPECT_EQ(d.GetDelay(), 0);
  }

  // A rate no host runs at leaves the engine as it was.
  chain.P().mLastSampleRate = 0.0;
  EXPECT_EQ(chain.P().InitDsp(), latency);
  EXPECT_EQ(chain.P().mSaturators[0].mSampleRate, 88200.0);
}
} // namespace
