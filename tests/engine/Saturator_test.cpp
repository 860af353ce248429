/*
 * Checks the saturator's static transfer curves against closed forms, then its per-sample
 * processing: exact pass-through at zero amounts, output bounds, stage limits and chaining, the
 * classic mode, random draw counts, drift fluctuation, settling and NaN handling. Tests build
 * instances through MakeSaturator, which calls Reset before SetParams. Draw counts are checked by
 * seeding os::Rand and ReferenceRand alike and comparing their next values. Several tests read or
 * force filter and drift members directly.
 */
#include "engine/Saturator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include "platform/os/Rand.h"

namespace
{
constexpr double kPi = 3.141592653589793;

// The generator the saturator draws from, stepped independently.
class ReferenceRand
{
public:
  explicit ReferenceRand(uint32_t seed) : mState(seed) {}
  int Next()
  {
    // Linear congruential step on 32-bit state; unsigned arithmetic wraps modulo 2^32 by
    // definition.
    mState = mState * 214013u + 2531011u;
    // Keeps bits 16 to 30 of the new state, so results lie in 0..32767, the divisor used for the
    // drift targets below.
    return static_cast<int>((mState >> 16) & 0x7fff);
  }

private:
  uint32_t mState;
};

// Reset runs before SetParams; DrawsTwoPerResetAndTwoPerPeriod shows that Reset alone consumes two
// draws.
Saturator MakeSaturator(int mode, double even, double odd, int stages = 1, double fluctuation = 0.0,
                        double rate = 48000.0)
{
  Saturator s;
  s.Reset(rate);
  s.SetParams(fluctuation, even, odd, mode, stages);
  return s;
}

TEST(Saturator, TransferMatchesClosedForms)
{
  struct Case
  {
    const char* what;
    int mode;
    double even;
    double odd;
    std::function<double(double)> expected;
  };
  // The warm and crisp expectations are evaluated at x + 1e-7 and match to 1e-12, so Transfer
  // shifts its argument the same way; the shift keeps tanh(pi x/2)/tanh(pi x) away from 0/0 at x =
  // 0.
  auto off = [](double x) { return x + 1e-7; };
  // Worked value: "clean both" at x = 0.5 gives 0.3 * 0.25 + 0.7 * 0.125 = 0.1625.
  const Case cases[] = {
    {"clean even", kSatClean, 1.0, 0.0, [](double x) { return x * x; }},
    {"clean odd", kSatClean, 0.0, 1.0, [](double x) { return x * x * x; }},
    {"clean both", kSatClean, 0.3, 0.7, [](double x) { return 0.3 * x * x + 0.7 * x * x * x; }},
    {"warm even", kSatWarm, 1.0, 0.0, [&](double x) { return 1.0 / (2.0 * std::cos(off(x))) - 0.5; }},
    {"warm odd", kSatWarm, 0.0, 1.0, [&](double x) { return std::sin(kPi * off(x) / 2.0) - off(x); }},
    {"crisp even", kSatCrisp, 1.0, 0.0,
     [&](double x) { return std::tanh(kPi * off(x) / 2.0) / std::tanh(kPi * off(x)) - 0.5; }},
    {"crisp odd", kSatCrisp, 0.0, 1.0,
     [&](double x) { return std::tanh(kPi * off(x) / 2.0) / std::tanh(kPi / 2.0) - off(x); }},
    {"crisp half each", kSatCrisp, 0.5, 0.5,
     [&](double x) {
       const double a = std::tanh(kPi * off(x) / 2.0);
       return 0.5 * (a / std::tanh(kPi * off(x)) - 0.5) + 0.5 * (a / std::tanh(kPi / 2.0) - off(x));
     }},
    {"classic has no stage curve", kSatClassic, 1.0, 1.0, [](double) { return 0.0; }},
  };
  // The step of 1/32 is exact in binary, so x lands on -1, 0 and 1 exactly: 65 points per case.
  for (const Case& c : cases)
    for (double x = -1.0; x <= 1.0; x += 0.03125)
      EXPECT_NEAR(Saturator::Transfer(x, c.even, c.odd, c.mode), c.expected(x), 1e-12) << c.what << " x=" << x;

  // No 0/0 at the origin.
  EXPECT_NEAR(Saturator::Transfer(0.0, 1.0, 1.0, kSatWarm), 0.0, 1e-6);
  // With the shift, both curves give values of order 1e-7 at the origin, hence the looser
  // tolerance.
  EXPECT_NEAR(Saturator::Transfer(0.0, 1.0, 1.0, kSatCrisp), 0.0, 1e-6);
}

TEST(Saturator, ZeroAmountsPassBitForBitAndFreezeTheFilter)
{
  for (int mode : {kSatClean, kSatWarm, kSatCrisp, kSatClassic})
  {
    Saturator s = MakeSaturator(mode, 60.0, 60.0);
    // Warms the filters with a sine so their state is nonzero before the amounts drop to zero.
    for (int i = 0; i < 100; ++i) s.Process(0.8 * std::sin(i * 0.1));
    s.SetParams(0.0, 0.0, 0.0, mode, 3);
    // Copy taken so the filter fields can be compared after processing.
    const Saturator before = s;
    // Inputs beyond ±1, up to 1e10, also come back unchanged, so zero amounts skip clamping as
    // well as shaping.
    for (double x : {0.123456789, -0.7, 1.5, -3.25, 1e10, 0.0})
      EXPECT_EQ(s.Process(x), x) << "mode " << mode;
    EXPECT_EQ(s.mFilterLp1, before.mFilterLp1);
    EXPECT_EQ(s.mFilterLp2, before.mFilterLp2);
    EXPECT_EQ(s.mFilterHp, before.mFilterHp);
    EXPECT_EQ(s.mFilterAvg1, before.mFilterAvg1);
    EXPECT_EQ(s.mFilterAvg2, before.mFilterAvg2);
  }
}

TEST(Saturator, OutputStaysInFullScaleForAnyFiniteInput)
{
  const double inputs[] = {0.0, 0.5, -0.5, 0.999, 1.0, -1.0, 1.7, -2.0, 1e300, -1e300,
                           std::numeric_limits<double>::max(), std::numeric_limits<double>::denorm_min()};
  for (int mode : {kSatClean, kSatWarm, kSatCrisp, kSatClassic})
    for (int stages : {1, 3, 5})
    {
      // Maximum amounts with fluctuation 30 and 200 repetitions let the filter and drift state
      // evolve against extreme inputs up to the largest double and the smallest subnormal.
      Saturator s = MakeSaturator(mode, 100.0, 100.0, stages, 30.0);
      for (int rep = 0; rep < 200; ++rep)
        for (double x : inputs)
        {
          const double y = s.Process(x);
          EXPECT_GE(y, -1.0) << mode << " " << stages << " " << x;
          EXPECT_LE(y, 1.0) << mode << " " << stages << " " << x;
        }
    }
}

TEST(Saturator, StagesOutsideOneToFiveAreLimited)
{
  Saturator s;
  s.Reset(48000.0);
  for (int mode : {kSatClean, kSatWarm, kSatCrisp})
    for (double x : {-0.9, -0.3, 0.2, 0.7})
    {
      // Repeated calls on one instance must return equal values, so with these arguments a call
      // leaves nothing that changes the next result.
      const double one = s.ProcessStages(x, 0.2, 0.3, mode, 1, false);
      EXPECT_EQ(s.ProcessStages(x, 0.2, 0.3, mode, 0, false), one);
      EXPECT_EQ(s.ProcessStages(x, 0.2, 0.3, mode, -4, false), one);
      // Two stages differ from one, so the equalities above come from limiting, not from a
      // constant output.
      EXPECT_NE(s.ProcessStages(x, 0.2, 0.3, mode, 2, false), one);
      EXPECT_EQ(s.ProcessStages(x, 0.2, 0.3, mode, 9, false), s.ProcessStages(x, 0.2, 0.3, mode, 5, false));
    }
}

TEST(Saturator, StagesChainThroughTheDistortionPart)
{
  Saturator s;
  s.Reset(48000.0);
  const double x = 0.4, e = 0.5, o = 0.25;
  // Each later stage shapes the previous output plus the dry input, clamped to ±1, and the final
  // result is clamped the same way.
  double y = Saturator::Transfer(x, e, o, kSatWarm);
  y = Saturator::Transfer(std::clamp(y + x, -1.0, 1.0), e, o, kSatWarm);
  y = Saturator::Transfer(std::clamp(y + x, -1.0, 1.0), e, o, kSatWarm);
  EXPECT_EQ(s.ProcessStages(x, e, o, kSatWarm, 3, false), std::clamp(y + x, -1.0, 1.0));
}

TEST(Saturator, ClassicIsASineShaperWithoutDraws)
{
  os::Srand(77);
  Saturator s = MakeSaturator(kSatClassic, 50.0, 100.0, 5, 100.0);
  ReferenceRand ref(77);
  // Skips the two draws Reset makes, so the next os::Rand value shows whether classic processing
  // drew any.
  ref.Next();
  ref.Next();
  for (double x = -1.5; x <= 1.5; x += 0.01)
    EXPECT_NEAR(s.Process(x), std::sin(kPi / 2.0 * std::clamp(x, -1.0, 1.0)), 1e-15) << x;
  EXPECT_EQ(s.Process(std::numeric_limits<double>::quiet_NaN()), 1.0);
  EXPECT_EQ(os::Rand(), ref.Next());

  s.SetParams(100.0, 50.0, 0.0, kSatClassic, 5);
  // An odd amount of 0 passes the input unchanged, unclamped, whatever the even amount.
  EXPECT_EQ(s.Process(2.5), 2.5);
}

TEST(Saturator, DrawsTwoPerResetAndTwoPerPeriod)
{
  for (int mode : {kSatClean, kSatWarm, kSatCrisp})
  {
    os::Srand(1234);
    ReferenceRand ref(1234);
    Saturator s;
    s.Reset(1000.0);
    // At 1000 Hz the drift period is 200 samples. The mode loop never reaches this instance, which
    // keeps default parameters.
    ASSERT_EQ(s.mDriftPeriod, 200);
    EXPECT_EQ(s.mEvenTarget, ref.Next() / 32767.0);
    EXPECT_EQ(s.mOddTarget, ref.Next() / 32767.0);

    // Amounts and fluctuation 0 still advance the drift.
    for (int i = 0; i < 3 * 200 + 199; ++i) s.Process(0.1);
    // 799 samples cross three period boundaries at two draws each. The following os::Rand
    // therefore matches the ninth value: two from Reset, six, then one.
    for (int i = 0; i < 6; ++i) ref.Next();
    EXPECT_EQ(os::Rand(), ref.Next()) << mode;
  }
}

TEST(Saturator, FluctuationLowersTheAmounts)
{
  Saturator s = MakeSaturator(kSatWarm, 100.0, 100.0, 1, 100.0, 1000.0);
  EXPECT_NE(s.Process(0.3), 0.3);
  // Drift at 1 with full fluctuation takes both amounts to 0: the input passes.
  s.mEvenTarget = s.mOddTarget = 1.0;
  // The 100 samples below stay within the 200-sample drift period at this rate, so no new target
  // replaces the forced ones.
  s.mEvenDrift.mSmoothed = s.mOddDrift.mSmoothed = 1.0;
  for (int i = 0; i < 100; ++i) EXPECT_EQ(s.Process(0.3), 0.3);
}

TEST(Saturator, CleanEvenSettlesBackToAConstantInput)
{
  Saturator s = MakeSaturator(kSatClean, 80.0, 0.0);
  double y = 0.0;
  // The even term x*x adds an offset for a constant input; one second later the output is back at
  // 0.5, so the filtering removes it.
  for (int i = 0; i < 48000; ++i) y = s.Process(0.5);
  EXPECT_NEAR(y, 0.5, 1e-6);
}

TEST(Saturator, NaNInputLeavesTheFilterFinite)
{
  for (int mode : {kSatClean, kSatWarm, kSatCrisp})
  {
    Saturator s = MakeSaturator(mode, 50.0, 50.0);
    EXPECT_TRUE(std::isnan(s.Process(std::numeric_limits<double>::quiet_NaN()))) << mode;
    EXPECT_TRUE(std::isfinite(s.mFilterLp1) && std::isfinite(s.mFilterLp2) && std::isfinite(s.mFilterHp) &&
                std::isfinite(s.mFilterAvg1) && std::isfinite(s.mFilterAvg2))
      << mode;
    // A finite input after the NaN gives a finite output, since no filter state was poisoned.
    EXPECT_TRUE(std::isfinite(s.Process(0.5))) << mode;
  }
}
} // namespace
