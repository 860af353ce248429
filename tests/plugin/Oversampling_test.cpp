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

// The first blocks after a set-up: the down-samplers deliver fewer samples than the block while
// the resamplers fill; those samples end the block. So an impulse anywhere in the first blocks
// comes out the reported latency late and whole: from the latency on, the output is that of a
// chain that had been running on silence before (what came before the first input, the
// response's lead-in to a frame-0 impulse, no resampler started at frame 0 can deliver).
TEST(Oversampling, FirstBlocksKeepTheirAudio)
{
  struct Row
  {
    const char* where;
    int at;
  };
  for (int osMode : {1, 2})
    for (int block : {64, 512, 4096, 65536})
    {
      for (const Row& row : {Row{"first frame", 0}, Row{"middle", block / 2}, Row{"last frame", block - 1},
                             Row{"second block", block + block / 3}})
      {
        SCOPED_TRACE(testing::Message() << (osMode == 1 ? "2x" : "4x") << ", block " << block << ", impulse at "
                                        << row.where);
        Chain fresh(48000.0, block, osMode);
        const int latency = fresh.P().GetOversamplingLatency();
        ASSERT_GT(latency, 0);
        // Enough blocks for the impulse, its whole response and the resamplers' filling.
        const int length = ((row.at + 4 * latency + 2 * 4096) / block + 2) * block;
        std::vector<double> in(static_cast<size_t>(length), 0.0);
        in[static_cast<size_t>(row.at)] = 0.5;
        const Chain::Out out = fresh.Run(in);

        // The same impulse into a chain that has run on silence for a while.
        Chain running(48000.0, block, osMode);
        const int lead = ((4 * latency + 4096) / block + 1) * block;
        std::vector<double> later(static_cast<size_t>(lead + length), 0.0);
        later[static_cast<size_t>(lead + row.at)] = 0.5;
        const Chain::Out reference = running.Run(later);

        ASSERT_EQ(PeakIndex(out.l), row.at + latency);
        EXPECT_NEAR(out.l[static_cast<size_t>(row.at + latency)], 0.5, 0.05);
        EXPECT_EQ(out.r, out.l);
        double worst = 0.0;
        for (int i = 0; i < length; ++i)
        {
          const double expected = reference.l[static_cast<size_t>(lead + i)];
          worst = std::max(worst, std::fabs(out.l[static_cast<size_t>(i)] - expected));
        }
        EXPECT_LT(worst, 1e-12);
      }
    }
}

TEST(Oversampling, ASteadyInputComesOutSteady)
{
  for (int osMode : {1, 2})
  {
    Chain chain(48000.0, 64, osMode);
    const int latency = chain.P().GetOversamplingLatency();
    const Chain::Out out = chain.Run(std::vector<double>(64 * 40, 0.25));
    // The step is there the latency late; the first frame holds only the start of its lead-in.
    EXPECT_NEAR(out.l[static_cast<size_t>(latency)], 0.25, 0.01) << osMode;
    EXPECT_NEAR(out.l[0], 0.0, 1e-6) << osMode;
    EXPECT_NEAR(out.l.back(), 0.25, 1e-6) << osMode;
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
  // The fade starts at its target: bypassed, the dry side.
  EXPECT_EQ(chain.P().mBypassFade.mState, 1.0);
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
