/*
 * Tests the Clipper's ceiling setup and its per-sample soft clipping. MakeClipper sets mK before
 * Setup so the ceiling is derived at 6 dB per doubling, and the tests then read the fields that
 * Setup derives.
 */
#include "engine/Clipper.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
Clipper MakeClipper(double ceilingDb)
{
  Clipper c;
  // With this mK, a -6 dB ceiling becomes 2^(-6/6) = 0.5 rather than 10^(-6/20).
  c.mK = 6.0 / std::log(2.0);
  c.Setup(0.0, ceilingDb, 0.0);
  return c;
}

TEST(Clipper, CeilingUsesSixDecibelsPerDoubling)
{
  EXPECT_EQ(6.0 / std::log(2.0), 8.656170245333781);
  struct Case
  {
    double db;
    double ceiling;
  };
  for (const Case& c : {Case{-6.0, 0.5}, Case{0.0, 1.0}, Case{-12.0, 0.25}, Case{-60.0, std::exp2(-10.0)}})
  {
    const Clipper clip = MakeClipper(c.db);
    EXPECT_DOUBLE_EQ(clip.mCeiling, c.ceiling) << c.db;
    // The knee starts 0.01 dB below the ceiling: at 0 dB that is 2^(-0.01/6) ≈ 0.998845.
    EXPECT_NEAR(clip.mKneeStart, std::exp2((c.db - 0.01) / 6.0), 1e-14 * c.ceiling) << c.db;
    EXPECT_GT(clip.mKneeWidth, 0.0);
    EXPECT_DOUBLE_EQ(clip.mInputGain, 1.0);
  }
  EXPECT_EQ(MakeClipper(-6.0).mCeiling, 0.5);
  EXPECT_NEAR(MakeClipper(-0.1).mCeiling, 0.98851, 1e-5);
  EXPECT_NEAR(MakeClipper(0.0).mKneeStart, 0.998845, 1e-6);
}

TEST(Clipper, EdgeCases)
{
  Clipper clip = MakeClipper(-6.0);
  const double T = clip.mKneeStart;
  const double C = clip.mCeiling;
  const double W = clip.mKneeWidth;

  struct Case
  {
    const char* what;
    double x;
    bool apply;
    double y;
    double ratio;
    double tolerance;
  };
  // Columns are the input, whether clipping applies, the expected output, the expected mLastRatio
  // and a tolerance. With clipping off, the output is the input, yet the ratio is still C/100.
  const Case cases[] = {
    {"zero", 0.0, true, 0.0, 1.0, 0.0},
    {"below the knee", 0.3, true, 0.3, 1.0, 0.0},
    {"exactly at the knee", T, true, T, 1.0, 0.0},
    {"negative knee", -T, true, -T, 1.0, 0.0},
    {"far above", 100.0, true, C, C / 100.0, W},
    {"far below", -100.0, true, -C, C / 100.0, W},
    {"off passes the sample", 100.0, false, 100.0, C / 100.0, W / 100.0},
  };
  for (const Case& c : cases)
  {
    const double y = clip.Process(c.x, c.apply);
    EXPECT_NEAR(y, c.y, c.tolerance) << c.what;
    EXPECT_NEAR(clip.mLastRatio, c.ratio, c.tolerance) << c.what;
    // Whatever came before, a clipped call never exceeds the ceiling in magnitude.
    EXPECT_LE(std::fabs(clip.Process(c.x, true)), C) << c.what;
  }
}

TEST(Clipper, ApproachesTheCeilingMonotonically)
{
  Clipper clip = MakeClipper(-3.0);
  double last = 0.0;
  // Sweeps the input from 0 to 4 in steps of 0.0001; each output must be no lower than the last
  // and never above the ceiling.
  for (double x = 0.0; x < 4.0; x += 0.0001)
  {
    const double y = clip.Process(x, true);
    EXPECT_GE(y, last) << x;
    EXPECT_LE(y, clip.mCeiling) << x;
    last = y;
  }
}
} // namespace
