/*
 * Tests a peak envelope that rises to any input above its value, holds that value for a set number
 * of calls and then releases towards the input, or, when inverted, follows gain ratios below 1.
 * Make sets the hold, release and inversion fields directly, and Feed runs Process once per input
 * and collects each output. The tests check the published values and the envelope's phase.
 */
#include "engine/LevelEnvelope.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
LevelEnvelope Make(int hold, double release, bool inverted = false)
{
  LevelEnvelope e;
  e.mHoldSamples = hold;
  e.mReleaseCoef = release;
  e.mInverted = inverted ? 1 : 0;
  return e;
}

std::vector<double> Feed(LevelEnvelope& e, std::vector<double> in)
{
  std::vector<double> out;
  for (double x : in)
    out.push_back(e.Process(x));
  return out;
}
} // namespace

TEST(LevelEnvelope, HoldsThenReleasesTowardsTheInput)
{
  LevelEnvelope e = Make(2, 0.5);
  // Rise at call 1 (attack 0: exact), held on calls 2 and 3, first release on 4.
  EXPECT_EQ(Feed(e, {0.5, 0, 0, 0, 0}), (std::vector<double>{0.5, 0.5, 0.5, 0.25, 0.125}));
  EXPECT_EQ(e.mPhase, LevelEnvelope::kReleasing);

  // Release approaches a steady lower input rather than 0.
  LevelEnvelope f = Make(0, 0.5);
  // A release step gives coefficient times value plus one minus coefficient times input: 0.5*1.0 +
  // 0.5*0.5 = 0.75, then 0.5*0.75 + 0.5*0.5 = 0.625.
  EXPECT_EQ(Feed(f, {1.0, 0.5, 0.5}), (std::vector<double>{1.0, 0.75, 0.625}));
}

TEST(LevelEnvelope, RiseDuringReleaseRestartsTheHold)
{
  LevelEnvelope e = Make(2, 0.5);
  Feed(e, {0.5, 0, 0, 0});
  // The first Feed leaves the value at 0.25. Because 0.4 is above it, 0.4 is taken and held for a
  // full hold again.
  EXPECT_EQ(Feed(e, {0.4, 0, 0, 0}), (std::vector<double>{0.4, 0.4, 0.4, 0.2}));
}

TEST(LevelEnvelope, EqualInputIsNoRise)
{
  LevelEnvelope e = Make(2, 0.5);
  // The hold still counts from the first 0.5, so the fourth call releases to 0.25.
  EXPECT_EQ(Feed(e, {0.5, 0.5, 0.5, 0.0}), (std::vector<double>{0.5, 0.5, 0.5, 0.25}));
}

TEST(LevelEnvelope, AttackCoefficientSmoothsRises)
{
  LevelEnvelope e = Make(10, 0.5);
  e.mAttackCoef = 0.5;
  // The attack smooths the same way: 0.5*0 + 0.5*1 = 0.5, then 0.5*0.5 + 0.5*1 = 0.75.
  EXPECT_EQ(Feed(e, {1.0, 1.0}), (std::vector<double>{0.5, 0.75}));
}

TEST(LevelEnvelope, TinyValuesSnapToZero)
{
  LevelEnvelope e = Make(0, 1e-3);
  Feed(e, {1.0, 0.0, 0.0});
  // Here 1.0 decays to 1e-3 and then to 1e-6. The next step would give 1e-9, which snaps to
  // exactly 0.
  EXPECT_EQ(e.Process(0.0), 0.0);
  EXPECT_EQ(e.mValue, 0.0);
}

TEST(LevelEnvelope, InvertedFollowsGainRatios)
{
  LevelEnvelope e = Make(1, 1e-3, true);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Ratios at or above 1 (and NaN) are no reduction.
  EXPECT_EQ(Feed(e, {1.0, 1.7, nan}), (std::vector<double>{1.0, 1.0, 1.0}));
  EXPECT_EQ(e.mPhase, LevelEnvelope::kIdle);

  const std::vector<double> out = Feed(e, {0.8, 1.0, 1.0, 1.0, 1.0});
  EXPECT_DOUBLE_EQ(out[0], 0.8);
  EXPECT_DOUBLE_EQ(out[1], 0.8);
  EXPECT_LT(out[2], 1.0);
  EXPECT_EQ(out[4], 1.0); // the reduction decayed below 1e-8 and snapped
}

TEST(LevelEnvelope, ClearKeepsSettingsAndIdles)
{
  LevelEnvelope e = Make(5, 0.5);
  Feed(e, {0.9, 0.1});
  e.Clear();
  EXPECT_EQ(e.mValue, 0.0);
  EXPECT_EQ(e.mMax, 0.0);
  EXPECT_EQ(e.mPhase, LevelEnvelope::kIdle);
  EXPECT_EQ(e.mHoldSamples, 5);
  EXPECT_EQ(e.mReleaseCoef, 0.5);
  EXPECT_EQ(e.mHoldCounter, 1);
  // After Clear, a zero input is no rise, so the envelope stays idle.
  EXPECT_EQ(Feed(e, {0.0, 0.0}), (std::vector<double>{0.0, 0.0}));
  EXPECT_EQ(e.mPhase, LevelEnvelope::kIdle);
}
