/*
 * Runs short ramps through a default Chain and compares each output frame with a formula built
 * from SineShaper, the monitor placements and dB trims. The cases cover monitor and saturation
 * placement, channel count, clip position, mix, silence trims, in-place buffers, the bypass fade,
 * the meter refresh interval and the latency push to Pro Tools. Several tests use engine state as
 * evidence that the engine ran: mDriftCounter counts the frames a saturator processed, and the
 * clip envelope's value and hold counter move only while the clip step runs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "ChainFixture.h"

namespace
{
// 200 frames is enough for every check, and it is the count that saturator 0's drift counter must
// reach below.
constexpr int kFrames = 200;

TEST(ProcessChain, MonitorModes)
{
  const std::vector<double> inL = Ramp(kFrames, -0.9, 0.8), inR = Ramp(kFrames, 0.5, -0.3);
  struct Case
  {
    int mode;
    int inPlace;
    double (*l)(double, double);
    double (*r)(double, double);
  };
  // Not in place, a one-sided placement silences the other channel and side gives the right output
  // as the negated side; in place, the chosen signal goes to both outputs. Mode 7, which is no
  // placement constant, passes both channels unchanged.
  const Case cases[] = {
    {kPlacementStereo, 0, [](double l, double) { return l; }, [](double, double r) { return r; }},
    {kPlacementStereo, 1, [](double l, double) { return l; }, [](double, double r) { return r; }},
    {kPlacementLeft, 0, [](double l, double) { return l; }, [](double, double) { return 0.0; }},
    {kPlacementLeft, 1, [](double l, double) { return l; }, [](double l, double) { return l; }},
    {kPlacementRight, 0, [](double, double) { return 0.0; }, [](double, double r) { return r; }},
    {kPlacementRight, 1, [](double, double r) { return r; }, [](double, double r) { return r; }},
    {kPlacementMid, 0, [](double l, double r) { return (l + r) * 0.5; }, [](double l, double r) { return (l + r) * 0.5; }},
    {kPlacementMid, 1, [](double l, double r) { return (l + r) * 0.5; }, [](double l, double r) { return (l + r) * 0.5; }},
    {kPlacementSide, 0, [](double l, double r) { return (l - r) * 0.5; }, [](double l, double r) { return -(l - r) * 0.5; }},
    {kPlacementSide, 1, [](double l, double r) { return (l - r) * 0.5; }, [](double l, double r) { return (l - r) * 0.5; }},
    {7, 1, [](double l, double) { return l; }, [](double, double r) { return r; }},
  };
  for (const Case& c : cases)
  {
    Chain chain;
    chain.P().mMonMode = c.mode;
    chain.P().mMonInplace = c.inPlace;
    const Chain::Out out = chain.Run(inL, inR);
    for (int i = 0; i < kFrames; ++i)
    {
      ASSERT_NEAR(out.l[i], c.l(inL[i], inR[i]), 1e-15) << c.mode << "/" << c.inPlace << " frame " << i;
      ASSERT_NEAR(out.r[i], c.r(inL[i], inR[i]), 1e-15) << c.mode << "/" << c.inPlace << " frame " << i;
    }

    // One connected output: the monitor has no effect.
    Chain mono;
    mono.Host().SetChannels(1, 1);
    mono.P().mMonMode = c.mode;
    mono.P().mMonInplace = c.inPlace;
    const Chain::Out monoOut = mono.Run(inL, inR);
    for (int i = 0; i < kFrames; ++i) ASSERT_NEAR(monoOut.l[i], inL[i], 1e-15) << c.mode << "/" << c.inPlace;
  }
}

TEST(ProcessChain, SaturationPlacementAndChannelLayout)
{
  const std::vector<double> inL = Ramp(kFrames, -1.2, 0.9), inR = Ramp(kFrames, 0.7, -0.4);
  auto f = SineShaper;
  struct Case
  {
    const char* what;
    int nOut;
    int forceMono;
    int placement;
    double (*l)(double, double);
    double (*r)(double, double);
  };
  // Mid and side shape only their half and then recombine: for mid, L = S(m) + s and R = S(m) − s
  // with m = (l + r)/2 and s = (l − r)/2. With force mono, both outputs are the shaped left input
  // whatever the placement.
  const Case cases[] = {
    {"stereo", 2, 0, kPlacementStereo, [](double l, double) { return SineShaper(l); },
     [](double, double r) { return SineShaper(r); }},
    {"unknown placement acts as stereo", 2, 0, 9, [](double l, double) { return SineShaper(l); },
     [](double, double r) { return SineShaper(r); }},
    {"left", 2, 0, kPlacementLeft, [](double l, double) { return SineShaper(l); }, [](double, double r) { return r; }},
    {"right", 2, 0, kPlacementRight, [](double l, double) { return l; }, [](double, double r) { return SineShaper(r); }},
    {"mid", 2, 0, kPlacementMid, [](double l, double r) { return SineShaper((l + r) * 0.5) + (l - r) * 0.5; },
     [](double l, double r) { return SineShaper((l + r) * 0.5) - (l - r) * 0.5; }},
    {"side", 2, 0, kPlacementSide, [](double l, double r) { return (l + r) * 0.5 + SineShaper((l - r) * 0.5); },
     [](double l, double r) { return (l + r) * 0.5 - SineShaper((l - r) * 0.5); }},
    {"force mono", 2, 1, kPlacementSide, [](double l, double) { return SineShaper(l); },
     [](double l, double) { return SineShaper(l); }},
  };
  (void)f;
  for (const Case& c : cases)
  {
    Chain chain;
    chain.Host().SetChannels(c.nOut, c.nOut);
    chain.P().mForceMono = c.forceMono;
    chain.ClassicSaturation(c.placement);
    const Chain::Out out = chain.Run(inL, inR);
    for (int i = 0; i < kFrames; ++i)
    {
      ASSERT_NEAR(out.l[i], c.l(inL[i], inR[i]), 1e-15) << c.what << " frame " << i;
      ASSERT_NEAR(out.r[i], c.r(inL[i], inR[i]), 1e-15) << c.what << " frame " << i;
    }
  }

  // One connected output: the left input alone, whatever the placement; saturator 1 stays idle.
  for (int placement : {kPlacementStereo, kPlacementRight, kPlacementMid, kPlacementSide})
  {
    Chain mono;
    mono.Host().SetChannels(1, 1);
    mono.Saturation(kSatWarm, 50.0, 50.0, 2);
    mono.P().mSatProcMode = placement;
    const Chain::Out out = mono.Run(inL, inR);
    // Only saturator 0 runs with one output: it advances once per frame (200), while saturator 1
    // stays at 0.
    EXPECT_EQ(mono.P().mSaturators[1].mDriftCounter, 0) << placement;
    EXPECT_EQ(mono.P().mSaturators[0].mDriftCounter, kFrames) << placement;

    Chain monoClassic;
    monoClassic.Host().SetChannels(1, 1);
    monoClassic.ClassicSaturation(placement);
    const Chain::Out classic = monoClassic.Run(inL, inR);
    for (int i = 0; i < kFrames; ++i) ASSERT_NEAR(classic.l[i], SineShaper(inL[i]), 1e-15) << placement;
  }
}

TEST(ProcessChain, ClipBeforeAndAfterTheOutputTrim)
{
  const std::vector<double> in(kFrames, 0.9);
  struct Case
  {
    int position;
    int clipOn;
    double expected;
    double tolerance;
  };
  // 0.11512925464970228 is ln(10)/20, so g is +6 dB as a linear gain, about 1.995. The −6 dB
  // ceiling is about 0.501. Post-output clipping turns 0.9·g ≈ 1.80 into about 0.5, pre-output
  // clipping gives 0.5·g ≈ 1.0, and with the clip off the output is 0.9·g ≈ 1.80.
  const double g = std::exp(6.0 * 0.11512925464970228);
  const Case cases[] = {
    {kClipPostOutput, 1, 0.5, 1e-3},       // trim first, then the ceiling
    {kClipPreOutput, 1, 0.5 * g, 2e-3},   // ceiling first, exceeded by the trim
    {kClipPostOutput, 0, 0.9 * g, 1e-15}, // off: passes, only trimmed
    {kClipPreOutput, 0, 0.9 * g, 1e-15},
    {5, 1, 0.9 * g, 1e-15},               // no clip step at all
  };
  for (const Case& c : cases)
  {
    Chain chain;
    chain.ClipCeiling(-6.0);
    chain.P().mClipOn = c.clipOn;
    chain.P().mClipPosition = c.position;
    chain.P().mOutputTrim = 6.0;
    const Chain::Out out = chain.Run(in);
    for (int i = 0; i < kFrames; ++i)
    {
      ASSERT_NEAR(out.l[i], c.expected, c.tolerance) << c.position << "/" << c.clipOn;
      ASSERT_EQ(out.r[i], out.l[i]);
    }
    if (c.position == kClipPostOutput && c.clipOn)
    {
      EXPECT_LE(out.l[0], 0.5);
    }
    // The clip LED shows the reduction whether or not the clip is applied.
    const double held = 1.0 - chain.P().mClipEnvelope.mValue;
    // Position 5 has no clip step, so the envelope never moves. In every other case it rises even
    // when the clip is off.
    if (c.position == 5)
    {
      EXPECT_EQ(held, 1.0);
    }
    else
    {
      EXPECT_LT(held, 0.6) << c.position << "/" << c.clipOn;
    }
  }
}

TEST(ProcessChain, ClipLedFollowsBothChannelsOrTheLeftAlone)
{
  const std::vector<double> quiet(kFrames, 0.1), loud(kFrames, 0.99);
  struct Case
  {
    int nOut;
    bool loudLeft;
    bool lit;
  };
  // 0.99 exceeds the 0.5 ceiling and 0.1 does not. In stereo either loud channel lights the LED;
  // with one output only the left is read, so a loud right stays dark.
  for (const Case& c : {Case{2, true, true}, Case{2, false, true}, Case{1, true, true}, Case{1, false, false}})
  {
    Chain chain;
    chain.Host().SetChannels(c.nOut, c.nOut);
    chain.ClipCeiling(-6.0);
    chain.Run(c.loudLeft ? loud : quiet, c.loudLeft ? quiet : loud);
    EXPECT_EQ(chain.P().mClipEnvelope.mValue > 0.0, c.lit) << c.nOut << " " << c.loudLeft;
  }
}

TEST(ProcessChain, MixBlendsTheUntrimmedInput)
{
  const std::vector<double> inL = Ramp(kFrames, -0.8, 0.7), inR = Ramp(kFrames, 0.3, -0.6);
  // +3 dB in and −2 dB out as linear gains; the wet path is trimmed, shaped and trimmed again, and
  // the dry side of the mix is the raw input.
  const double gIn = std::exp(3.0 * 0.11512925464970228), gOut = std::exp(-2.0 * 0.11512925464970228);
  for (double mix : {0.0, 100.0, 25.0})
  {
    Chain chain;
    chain.ClassicSaturation();
    chain.P().mInputTrim = 3.0;
    chain.P().mOutputTrim = -2.0;
    chain.P().mMix = mix;
    const Chain::Out out = chain.Run(inL, inR);
    for (int i = 0; i < kFrames; ++i)
    {
      const double wetL = SineShaper(inL[i] * gIn) * gOut, wetR = SineShaper(inR[i] * gIn) * gOut;
      // A mix of 0 must return the input bit for bit, so the check is exact equality and not a
      // tolerance.
      if (mix == 0.0)
      {
        ASSERT_EQ(out.l[i], inL[i]);
        ASSERT_EQ(out.r[i], inR[i]);
      }
      else
      {
        ASSERT_NEAR(out.l[i], mix / 100 * wetL + (1 - mix / 100) * inL[i], 1e-15) << mix;
        ASSERT_NEAR(out.r[i], mix / 100 * wetR + (1 - mix / 100) * inR[i], 1e-15) << mix;
      }
    }
  }
}

TEST(ProcessChain, TrimsAtOrBelowSilenceGiveExactZero)
{
  const std::vector<double> in = Ramp(kFrames, -1.0, 1.0);
  struct Case
  {
    double inTrim;
    double outTrim;
    bool zero;
  };
  // −144 dB and anything lower on either trim must give exact zeros, while −143.9 dB must still
  // let the ramp through.
  for (const Case& c : {Case{-144.0, 0.0, true}, Case{0.0, -144.0, true}, Case{-200.0, 0.0, true},
                        Case{0.0, -143.9, false}})
  {
    Chain chain;
    chain.P().mInputTrim = c.inTrim;
    chain.P().mOutputTrim = c.outTrim;
    const Chain::Out out = chain.Run(in);
    const bool allZero = std::all_of(out.l.begin(), out.l.end(), [](double v) { return v == 0.0; });
    EXPECT_EQ(allZero, c.zero) << c.inTrim << " " << c.outTrim;
  }
}

TEST(ProcessChain, InPlaceBuffers)
{
  std::vector<double> l = Ramp(kFrames, -0.5, 0.5), r = Ramp(kFrames, 0.4, -0.2);
  const std::vector<double> inL = l, inR = r;
  Chain chain;
  chain.ClassicSaturation(kPlacementMid);
  chain.P().mMonMode = kPlacementSide;
  // The input and output pointers are the same buffers, so the engine must read each frame before
  // it overwrites it. Mid saturation followed by the side monitor leaves the unshaped side s = (l
  // − r)/2 on the left and −s on the right.
  chain.Host().ProcessBlock(l.data(), r.data(), l.data(), r.data(), kFrames);
  for (int i = 0; i < kFrames; ++i)
  {
    const double m = SineShaper((inL[i] + inR[i]) * 0.5), s = (inL[i] - inR[i]) * 0.5;
    const double side = ((m + s) - (m - s)) * 0.5;
    ASSERT_NEAR(l[i], side, 1e-15);
    ASSERT_NEAR(r[i], -side, 1e-15);
  }
}

TEST(ProcessChain, BypassCrossFade)
{
  // Processed: sin(pi/2 x); dry: x. The clip step (off, ceiling below the signal) still feeds the
  // clip LED, whose hold counter shows whether the engine runs.
  Chain chain;
  chain.ClassicSaturation();
  chain.ClipCeiling(-12.0);
  // The fade state moves by the factor c per frame, so after k frames of switching on s = 1 − c^k.
  // With c = 10^(−1/2400), c^k reaches 1e-4 at k = 9600, which is 0.2 s at 48 kHz.
  const double c = chain.P().mBypassFade.mCoef;
  EXPECT_DOUBLE_EQ(c, std::pow(10.0, -1.0 / (0.05 * 48000.0)));
  const double x = 0.5, wet = SineShaper(x);
  // Half a second, well beyond the 9600-frame fade.
  const int n = 48000 / 2;
  // Running, so the switch fades (before the first block the fade starts at its target).
  chain.Run(std::vector<double>(64, x));

  chain.P().mBypass = 1;
  const Chain::Out on = chain.Run(std::vector<double>(n, x));
  int firstDry = -1;
  for (int k = 1; k <= n && firstDry < 0; ++k)
  {
    const double s = 1.0 - std::pow(c, k);
    if (s >= 0.9999)
      firstDry = k;
    else
      ASSERT_NEAR(on.l[k - 1], x * s + wet * (1.0 - s), 1e-12) << k;
  }
  // About 200 ms, then the input passes unchanged.
  EXPECT_NEAR(firstDry, 0.2 * 48000, 2);
  for (int k = firstDry; k <= n; ++k) ASSERT_EQ(on.l[k - 1], x) << k;

  // While fully dry the clip step does not run, so the hold counter stays frozen across the next
  // 1000 frames.
  const int hold = chain.P().mClipEnvelope.mHoldCounter;
  chain.Run(std::vector<double>(1000, x));
  EXPECT_EQ(chain.P().mClipEnvelope.mHoldCounter, hold);

  // Switching off runs the other way, s = s0 c^k, and is fully processed from s <= 1e-4 on.
  chain.P().mBypass = 0;
  // s0 is the state left by the full bypass, at or above 0.9999, so the way back starts from there
  // and not from exactly 1.
  const double s0 = chain.P().mBypassFade.mState;
  const Chain::Out off = chain.Run(std::vector<double>(n, x));
  int firstWet = -1;
  for (int k = 1; k <= n && firstWet < 0; ++k)
  {
    const double s = s0 * std::pow(c, k);
    if (s <= 1e-4)
      firstWet = k;
    else
      ASSERT_NEAR(off.l[k - 1], x * s + wet * (1.0 - s), 1e-12) << k;
  }
  EXPECT_NEAR(firstWet, 0.2 * 48000, 2);
  for (int k = firstWet; k <= n; ++k) ASSERT_EQ(off.l[k - 1], wet) << k;
  EXPECT_GT(chain.P().mClipEnvelope.mHoldCounter, hold);
}

TEST(ProcessChain, BypassAtProcessingRatesAbove460kHz)
{
  // 768 kHz: c > 0.9999, so the first frame after a switch lies outside the fade interval.
  Chain chain(768000.0, 64, 0);
  // At 768 kHz, c = 10^(−1/38400), about 1 − 6e-5.
  chain.Saturation(kSatWarm, 100.0, 100.0, 1);
  const double c = chain.P().mBypassFade.mCoef;
  ASSERT_GT(c, 0.9999);
  const double x = 0.5;
  const std::vector<double> in(3, x);
  chain.Run(std::vector<double>(64, x));

  chain.P().mBypass = 1;
  // The drift counter advances only when the saturator processes a frame, so it shows whether the
  // first frame after the switch reached the engine.
  const int drift = chain.P().mSaturators[0].mDriftCounter;
  std::vector<double> l(1), r(1);
  chain.Host().ProcessBlock(in.data(), in.data(), l.data(), r.data(), 1);
  EXPECT_EQ(l[0], x);
  EXPECT_EQ(chain.P().mSaturators[0].mDriftCounter, drift); // passed unprocessed, engine untouched
  chain.Host().ProcessBlock(in.data(), in.data(), l.data(), r.data(), 1);
  EXPECT_NE(l[0], x);
  EXPECT_EQ(chain.P().mSaturators[0].mDriftCounter, drift + 1); // the fade proceeds

  // Fully dry, then off: the first frame is fully processed.
  chain.Run(std::vector<double>(768000, x));
  ASSERT_GE(chain.P().mBypassFade.mState, 0.9999);
  chain.P().mBypass = 0;
  // A copy of saturator 0 taken before the next frames predicts their wet values without
  // disturbing the chain.
  Saturator reference = chain.P().mSaturators[0];
  const std::vector<double> step(1, 0.9);
  chain.Host().ProcessBlock(step.data(), step.data(), l.data(), r.data(), 1);
  EXPECT_EQ(l[0], reference.Process(0.9));
  chain.Host().ProcessBlock(step.data(), step.data(), l.data(), r.data(), 1);
  // On the second frame the state has left its end point, so the output is the dry/wet blend
  // weighted by the current state.
  const double wet = reference.Process(0.9), s = chain.P().mBypassFade.mState;
  EXPECT_NE(l[0], wet);
  EXPECT_NEAR(l[0], 0.9 * s + wet * (1.0 - s), 1e-15);
}

TEST(ProcessChain, MeterRefreshEveryTwentyMilliseconds)
{
  struct Case
  {
    double rate;
    int osMode;
    int interval;
  };
  // 20 ms at the processing rate: 44100·0.02 = 882, at 2x 88200·0.02 = 1764, and 48000 at 4x gives
  // 192000·0.02 = 3840. At 40 Hz, 0.02 s is 0.8 frames, which becomes a one-frame interval.
  for (const Case& c : {Case{44100.0, 0, 882}, Case{44100.0, 1, 1764}, Case{48000.0, 2, 3840}, Case{40.0, 0, 1}})
  {
    Chain chain(c.rate, 16, c.osMode);
    EXPECT_EQ(chain.P().mMeterInterval.mInterval, c.interval) << c.rate;
    chain.P().mMeterRefresh.Clear();
    // Below 50 Hz the interval is one frame: every block raises the refresh.
    chain.Run(std::vector<double>(16, 0.1));
    // Sixteen frames reach the interval only when it is one frame, so only that case has a refresh
    // to take.
    EXPECT_EQ(chain.P().mMeterRefresh.Take(), c.interval == 1) << c.rate;
  }
}

TEST(ProcessChain, ProToolsGetsItsLatencyAtBlockStart)
{
  for (const char* host : {"ProTools", "Reaper"})
  {
    Chain chain;
    // Only a host identified as Pro Tools gets the PDC latency of 37 pushed when the block starts;
    // Reaper gets no push.
    chain.Host().Identify(host);
    chain.P().mPDCLatency = 37;
    chain.Run(std::vector<double>(128, 0.0));
    const bool protools = chain.P().GetHost() == kHostProtools;
    EXPECT_EQ(chain.Host().Host().LatencyPushes(), protools ? std::vector<int>{37} : std::vector<int>{}) << host;
  }
}
} // namespace
