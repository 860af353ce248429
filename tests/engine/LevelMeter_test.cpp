#include "engine/LevelMeter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/EngineTypes.h"
#include "tests/support/SimdPathTest.h"

namespace
{
constexpr double kFs = 48000.0;

double Sine(double amplitude, int i, double freq = 1000.0, double fs = kFs)
{
  return amplitude * std::sin(2.0 * M_PI * freq * i / fs);
}

double Db(double linear)
{
  return 20.0 * std::log10(linear);
}

double FromDb(double db)
{
  return std::pow(10.0, db / 20.0);
}
} // namespace

TEST(LevelMeter, PeakHoldsThenReleases)
{
  LevelMeter m;
  m.SetMeterType(kMeterPeak, kFs);
  const int hold = static_cast<int>(0.1 * kFs);
  const double release = std::pow(10.0, -1.0 / (0.3 * kFs));

  m.Process(1.0, 0.0, 1);
  EXPECT_EQ(m.mLevel.load(), 1.0);
  for (int i = 0; i < hold; ++i)
  {
    m.Process(0.0, 0.0, 1);
    ASSERT_EQ(m.mLevel.load(), 1.0) << "held sample " << i;
  }
  m.Process(0.0, 0.0, 1);
  EXPECT_DOUBLE_EQ(m.mLevel.load(), release);
  m.Process(0.0, 0.0, 1);
  EXPECT_DOUBLE_EQ(m.mLevel.load(), release * release);
  EXPECT_EQ(m.mLevelMaxShown.load(), 1.0);
}

TEST(LevelMeter, PeakSelectsChannels)
{
  struct Case
  {
    int channels;
    double expected;
  } cases[] = {{0, 0.7}, {1, 0.3}, {3, 0.3}, {2, 0.7}, {4, 0.7}};
  for (const Case& c : cases)
  {
    LevelMeter m;
    m.SetMeterType(kMeterPeak, kFs);
    m.Process(0.3, -0.7, c.channels);
    EXPECT_EQ(m.mLevel.load(), c.expected) << "channels " << c.channels;
  }
}

TEST(LevelMeter, UnknownTypeIsPeak)
{
  LevelMeter m;
  m.SetMeterType(17, kFs);
  EXPECT_EQ(m.GetAlgorithm(), kAlgPeak);
  EXPECT_EQ(m.GetHoldSamples(), static_cast<int>(0.1 * kFs));
}

TEST(LevelMeter, RmsReadsAOverRootTwoMonoAndLinked)
{
  const double a = 0.5;
  LevelMeter mono, linked;
  mono.SetMeterType(kMeterRms, kFs);
  linked.SetMeterType(kMeterRms, kFs);
  for (int i = 0; i < static_cast<int>(0.6 * kFs) * 2; ++i)
  {
    const double x = Sine(a, i);
    mono.Process(x, 0.9, 1); // the right input is ignored
    linked.Process(x, x, 0);
  }
  EXPECT_NEAR(mono.mLevel.load(), a / std::sqrt(2.0), 1e-9);
  EXPECT_NEAR(linked.mLevel.load(), a / std::sqrt(2.0), 1e-9);
  // Displayed 3 dB higher, about A.
  EXPECT_NEAR(mono.mOffsetGain.load() * mono.mLevel.load(), a, 0.001);
}

TEST(LevelMeter, VuReadsSineAmplitude)
{
  LevelMeter m;
  m.SetMeterType(kMeterVu, kFs);
  for (int i = 0; i < static_cast<int>(kFs) * 4; ++i)
    m.Process(Sine(0.8, i), 0.0, 1);
  EXPECT_NEAR(m.mLevel.load(), 0.8, 0.01);

  for (int i = 0; i < static_cast<int>(kFs) * 8; ++i)
    m.Process(1.0, 0.0, 1);
  EXPECT_NEAR(m.GetVu().GetStage2(), 201.0 / 301.0, 1e-6);
  EXPECT_NEAR(m.mLevel.load(), 2.356194490192345 * 201.0 / 301.0, 1e-6) << "about 1.5733";
}

// EBU Tech 3341 cases 1 and 2: a 1 kHz stereo sine at -23 (-33) dBFS per channel.
TEST(LevelMeter, LoudnessMatchesEbuReferenceCases)
{
  for (int type : {kMeterEbuMl, kMeterEbuSl})
  {
    for (double dbfs : {-23.0, -33.0})
    {
      const double a = FromDb(dbfs);
      LevelMeter stereo, mono, noisy;
      stereo.SetMeterType(type, kFs);
      mono.SetMeterType(type, kFs);
      noisy.SetMeterType(type, kFs);
      std::mt19937 rng(5);
      std::uniform_real_distribution<double> noise(-1.0, 1.0);
      for (int i = 0; i < static_cast<int>(3.5 * kFs); ++i)
      {
        const double x = Sine(a, i);
        stereo.Process(x, x, 0);
        mono.Process(x, 0.0, 1);
        noisy.Process(x, noise(rng), 1);
      }
      const double lufs = Db(stereo.mLevel.load());
      EXPECT_NEAR(lufs, dbfs, 0.1) << "type " << type;
      EXPECT_NEAR(Db(mono.mLevel.load()), lufs - 3.0103, 0.01) << "type " << type;
      EXPECT_EQ(noisy.mLevel.load(), mono.mLevel.load()) << "type " << type;
    }
  }
}

TEST(LevelMeter, LoudnessPublishesAboutEveryTenthOfASecond)
{
  LevelMeter m;
  m.SetMeterType(kMeterEbuMl, kFs);
  const int period = static_cast<int>(0.1 * kFs);
  int changes = 0;
  double last = m.mLevel.load();
  for (int i = 0; i < period * 10; ++i)
  {
    m.Process(Sine(0.5, i, 997.0), 0.0, 1);
    if (m.mLevel.load() != last)
      ++changes;
    last = m.mLevel.load();
  }
  EXPECT_GE(changes, 9);
  EXPECT_LE(changes, 10);
}

TEST(LevelMeter, SilentLoudnessMeterStaysFiniteAndPositive)
{
  for (int type : {kMeterEbuMl, kMeterEbuSl})
  {
    LevelMeter m;
    m.SetMeterType(type, kFs);
    for (int i = 0; i < static_cast<int>(3.2 * kFs); ++i)
      m.Process(0.0, 0.0, 1);
    const double level = m.mLevel.load();
    EXPECT_TRUE(std::isfinite(level));
    EXPECT_GT(level, 0.0);
    EXPECT_LT(level, 1e-20);
  }
}

TEST(LevelMeter, NonFiniteInputCountsAsSilence)
{
  const double bad[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                        -std::numeric_limits<double>::infinity()};
  for (int type : {kMeterPeak, kMeterRms, kMeterEbuMl, kMeterEbuSl, kMeterVu})
  {
    for (double x : bad)
    {
      LevelMeter m;
      m.SetMeterType(type, kFs);
      m.Process(x, x, 0);
      // Long enough for every type to publish and forget the bad frame.
      for (int i = 0; i < static_cast<int>(3.5 * kFs); ++i)
        m.Process(Sine(0.5, i), Sine(0.5, i), 0);
      const double level = m.mLevel.load();
      EXPECT_TRUE(std::isfinite(level)) << "type " << type;
      EXPECT_GT(level, 0.1) << "type " << type;
      EXPECT_TRUE(std::isfinite(m.mLevelMaxShown.load())) << "type " << type;
    }
  }
}

// One huge frame, then a steady tone: once the frame has left the window (and, for the ballistic
// types and the K-weighting, once its decay has run out), the meter reads what a meter that never
// saw it reads. The windows' running sums must not keep what the huge value did to them.
TEST(LevelMeter, ReadsAsCleanOnceAHugeSampleHasLeft)
{
  struct Case
  {
    int type;
    double spike;
    double settleSeconds; // from the spike to the first reading compared
  };
  // RMS: its window and a few milliseconds (the window's sum is rebuilt block by block).
  // Loudness: the window, the high-pass's decay of the spike (its tail after 1e30 is still above
  // the tone 0.35 s on) and one publication. PEAK and VU: their release from the spike's level
  // down to the tone's.
  const Case kCases[] = {
    {kMeterRms, 1e8, 0.61},   {kMeterRms, 1e30, 0.61},   {kMeterEbuMl, 1e8, 0.8}, {kMeterEbuMl, 1e30, 0.8},
    {kMeterEbuSl, 1e8, 3.5},  {kMeterEbuSl, 1e30, 3.5}, {kMeterPeak, 1e8, 3.0},  {kMeterPeak, 1e30, 10.5},
    {kMeterVu, 1e8, 4.0},     {kMeterVu, 1e30, 12.0},
  };
  constexpr int kBlock = 256;
  for (const Case& c : kCases)
  {
    SCOPED_TRACE("type " + std::to_string(c.type) + ", spike " + std::to_string(c.spike));
    LevelMeter spiked, clean;
    spiked.SetMeterType(c.type, kFs);
    clean.SetMeterType(c.type, kFs);
    const int settle = static_cast<int>(c.settleSeconds * kFs);
    const int total = settle + static_cast<int>(2.0 * kFs);
    std::vector<double> x(static_cast<size_t>(total));
    for (int i = 1; i < total; ++i)
      x[static_cast<size_t>(i)] = Sine(0.5, i, 997.0);
    std::vector<double> spike = x;
    spike[0] = c.spike;
    double worst = 0.0;
    for (int pos = 0; pos < total; pos += kBlock)
    {
      const int n = std::min(kBlock, total - pos);
      spiked.ProcessBlock(spike.data() + pos, spike.data() + pos, n, 0);
      clean.ProcessBlock(x.data() + pos, x.data() + pos, n, 0);
      if (pos + n - 1 < settle)
        continue;
      const double want = clean.mLevel.load();
      ASSERT_GT(want, 0.1);
      worst = std::max(worst, std::fabs(Db(spiked.mLevel.load()) - Db(want)));
    }
    EXPECT_LE(worst, 0.01);
  }
}

// Below about 3.4 kHz the K-weighting shelf's design is unstable: there the loudness meters weigh
// nothing and read the plain loudness of the signal; above it they weigh as always.
TEST(LevelMeter, LoudnessAtLowRatesIsUnweightedNotDivergent)
{
  struct Case
  {
    double fs;
    bool weighted;
  };
  const Case kCases[] = {{1000.0, false}, {2000.0, false}, {3000.0, false}, {3300.0, false},
                         {3400.0, true},  {4000.0, true},  {44100.0, true}};
  // A 0.5 sine of a tenth of the rate on one channel (whole periods in every window): mean
  // square 0.125, -9.72 LUFS unweighted.
  const double unweighted = std::pow(10.0, (10.0 * std::log10(0.125) - 0.691) / 20.0);
  for (const Case& c : kCases)
    for (int type : {kMeterEbuMl, kMeterEbuSl})
    {
      SCOPED_TRACE("fs " + std::to_string(c.fs) + ", type " + std::to_string(type));
      LevelMeter m;
      m.SetMeterType(type, c.fs);
      EXPECT_TRUE(m.GetShelf().IsStable());
      EXPECT_TRUE(m.GetHighPass().IsStable());
      for (const Biquad* f : {&m.GetShelf(), &m.GetHighPass()})
      {
        const bool passes = f->GetB0() == 1.0 && f->GetB1() == 0.0 && f->GetB2() == 0.0 && f->GetA1() == 0.0 &&
                            f->GetA2() == 0.0;
        EXPECT_EQ(passes, !c.weighted);
      }
      for (int i = 0; i < static_cast<int>(4.0 * c.fs); ++i)
      {
        const double x = Sine(0.5, i, c.fs / 10.0, c.fs);
        m.Process(x, 0.0, 1);
        m.mEnvelope.Process(m.mLevel.load());
        ASSERT_TRUE(std::isfinite(m.mLevel.load())) << "sample " << i;
      }
      EXPECT_TRUE(std::isfinite(m.mLevelMaxShown.load()));
      EXPECT_TRUE(std::isfinite(m.GetHeldLevelDb()));
      if (!c.weighted)
        EXPECT_NEAR(Db(m.mLevel.load()), Db(unweighted), 0.01);
      else
        EXPECT_GT(m.mLevel.load(), 0.1);
    }
}

TEST(LevelMeter, MeterTypeSetsTheEnvelopeNotTheBallistics)
{
  LevelMeter m;
  m.SetMeterType(kMeterEbuSl, kFs);
  EXPECT_EQ(m.GetHoldSamples(), 0);
  EXPECT_EQ(m.GetAttackCoef(), 0.0);
  EXPECT_EQ(m.GetReleaseCoef(), 0.0);
  EXPECT_EQ(m.mEnvelope.mHoldSamples, static_cast<int>(2 * kFs));
  EXPECT_EQ(m.mEnvelope.mAttackCoef, 0.0);
  EXPECT_DOUBLE_EQ(m.mEnvelope.mReleaseCoef, std::pow(10.0, -1.0 / (0.1 * kFs)));
  EXPECT_EQ(m.mOffsetGain.load(), 1.0);
}

TEST(LevelMeter, HeldLevelInDb)
{
  LevelMeter m;
  EXPECT_EQ(m.GetHeldLevelDb(), -std::numeric_limits<double>::infinity());
  m.SetMeterType(kMeterPeak, kFs);
  m.Process(0.5, 0.0, 1);
  m.mEnvelope.Process(m.mOffsetGain.load() * m.mLevel.load());
  EXPECT_NEAR(m.GetHeldLevelDb(), Db(0.5), 1e-12);
  m.mEnvelope.mInverted = 1;
  EXPECT_NEAR(m.GetHeldLevelDb(), Db(0.5), 1e-12);
}

TEST(LevelMeter, ResetClearsLevelsButKeepsTheEnvelope)
{
  LevelMeter m;
  m.SetMeterType(kMeterRms, kFs);
  for (int i = 0; i < 1000; ++i)
  {
    m.Process(0.9, 0.9, 0);
    m.mEnvelope.Process(m.mLevel.load());
  }
  const double held = m.mEnvelope.mValue;
  m.Reset();
  EXPECT_EQ(m.mLevel.load(), 0.0);
  EXPECT_EQ(m.mLevelMaxShown.load(), 0.0);
  EXPECT_EQ(m.mEnvelope.mValue, held);
  // The window forgot the loud frames too.
  m.Process(0.0, 0.0, 0);
  EXPECT_EQ(m.mLevel.load(), 0.0);
}

TEST(LevelMeter, ApplySwapsInPreparedBuffersAndHandsBackTheOldOnes)
{
  LevelMeter m;
  m.SetMeterType(kMeterPeak, kFs);
  m.Process(0.9, 0.9, 0);

  LevelMeterSetup setup = LevelMeterSetup::ForMeterType(kMeterEbuSl, kFs);
  m.Apply(setup);
  EXPECT_EQ(m.GetAlgorithm(), kAlgLoudnessShortTerm);
  EXPECT_EQ(m.GetMeanSquare().GetWindow().GetLength(), static_cast<int>(3 * kFs));
  EXPECT_EQ(m.mLevel.load(), 0.0);
  EXPECT_EQ(m.mEnvelope.mValue, 0.0);
  // The PEAK default window (0.4 s) is now in the setup, to be freed by its owner.
  EXPECT_EQ(setup.mMeanSquare.GetWindow().GetLength(), static_cast<int>(0.4 * kFs));
}

TEST(LevelMeter, ConfigureWithPreDelayDelaysTheInput)
{
  LevelMeter m;
  m.Configure(0.0, 0.0, 0.0, 0.0, 0.0, 1000.0, kAlgPeak, 3.0); // 3 samples at 1 kHz
  m.Process(1.0, 0.0, 0);
  m.Process(0.0, 0.0, 0);
  m.Process(0.0, 0.0, 0);
  EXPECT_EQ(m.mLevel.load(), 0.0);
  m.Process(0.0, 0.0, 0);
  EXPECT_EQ(m.mLevel.load(), 1.0);
}

TEST(LevelMeter, BlocksMatchSampleBySampleExactly)
{
  // Loud and quiet stretches, a hold and release, a NaN; blocks that cross the meter's pieces.
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> noise(-1.0, 1.0);
  std::vector<double> l, r;
  for (int i = 0; i < 30000; ++i)
  {
    const double gain = (i / 5000) % 2 == 0 ? 0.9 : 0.01;
    l.push_back(gain * noise(rng));
    r.push_back(Sine(gain, i, 440.0));
  }
  l[12345] = std::numeric_limits<double>::quiet_NaN();
  const int blocks[] = {1, 37, 256, 700};

  for (int type = 0; type < kNumMeterTypes; ++type)
    for (int channels : {0, 1, 2})
    {
      LevelMeter bySample, byBlock;
      bySample.SetMeterType(type, kFs);
      byBlock.SetMeterType(type, kFs);
      const double offset = bySample.mOffsetGain.load();
      size_t pos = 0;
      for (int b = 0; pos < l.size(); ++b)
      {
        const int n = std::min<int>(blocks[b % 4], static_cast<int>(l.size() - pos));
        for (int i = 0; i < n; ++i)
        {
          bySample.Process(l[pos + i], r[pos + i], channels);
          bySample.mEnvelope.Process(offset * bySample.mLevel.load());
        }
        byBlock.ProcessBlock(l.data() + pos, r.data() + pos, n, channels);
        pos += static_cast<size_t>(n);
        ASSERT_EQ(byBlock.mLevel.load(), bySample.mLevel.load()) << "type " << type << " channels " << channels << " at " << pos;
        ASSERT_EQ(byBlock.mLevelMaxShown.load(), bySample.mLevelMaxShown.load()) << "type " << type << " at " << pos;
        ASSERT_EQ(byBlock.mEnvelope.Value(), bySample.mEnvelope.Value()) << "type " << type << " at " << pos;
      }
    }
}

class LevelMeterPaths : public SimdPathTest
{
};

TEST_P(LevelMeterPaths, BlocksAndPairsMatchSampleBySampleExactly)
{
  // Both meters of a pair and a meter alone, on each path, against Process sample by sample: the
  // loudness filters then run in vector lanes, across the sides of one meter or of two.
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> noise(-1.0, 1.0);
  std::vector<double> l, r;
  for (int i = 0; i < 20000; ++i)
  {
    const double gain = (i / 4000) % 2 == 0 ? 0.9 : 0.001;
    l.push_back(gain * noise(rng));
    r.push_back(Sine(gain, i, 60.0));
  }
  const int blocks[] = {512, 1, 300, 37};
  struct Selection
  {
    int a, b;
  };
  // The plug-in's left and right meters, two stereo meters, and mixed.
  const Selection kSelections[] = {{1, 2}, {0, 0}, {0, 2}, {3, 4}};

  for (int type = 0; type < kNumMeterTypes; ++type)
    for (const Selection sel : kSelections)
    {
      LevelMeter refA, refB, pairA, pairB, alone;
      for (LevelMeter* m : {&refA, &refB, &pairA, &pairB, &alone})
        m->SetMeterType(type, kFs);
      const double offset = refA.mOffsetGain.load();
      size_t pos = 0;
      for (int k = 0; pos < l.size(); ++k)
      {
        const int n = std::min<int>(blocks[k % 4], static_cast<int>(l.size() - pos));
        for (int i = 0; i < n; ++i)
        {
          refA.Process(l[pos + i], r[pos + i], sel.a);
          refA.mEnvelope.Process(offset * refA.mLevel.load());
          refB.Process(r[pos + i], l[pos + i], sel.b);
          refB.mEnvelope.Process(offset * refB.mLevel.load());
        }
        LevelMeter::ProcessBlockPair(pairA, l.data() + pos, r.data() + pos, sel.a, pairB, r.data() + pos,
                                     l.data() + pos, sel.b, n);
        alone.ProcessBlock(l.data() + pos, r.data() + pos, n, sel.a);
        pos += static_cast<size_t>(n);
        for (const auto& [got, want] : {std::pair<LevelMeter*, LevelMeter*>{&pairA, &refA}, {&pairB, &refB}, {&alone, &refA}})
        {
          ASSERT_EQ(got->mLevel.load(), want->mLevel.load()) << "type " << type << " selection " << sel.a << sel.b << " at " << pos;
          ASSERT_EQ(got->mLevelMaxShown.load(), want->mLevelMaxShown.load()) << "type " << type << " at " << pos;
          ASSERT_EQ(got->mEnvelope.Value(), want->mEnvelope.Value()) << "type " << type << " at " << pos;
          ASSERT_EQ(got->GetHighPass().GetOut(), want->GetHighPass().GetOut()) << "type " << type << " at " << pos;
          ASSERT_EQ(got->GetMeanSquare().GetMean(), want->GetMeanSquare().GetMean()) << "type " << type << " at " << pos;
        }
      }
    }
}

OMB_INSTANTIATE_SIMD_PATHS(LevelMeterPaths);
