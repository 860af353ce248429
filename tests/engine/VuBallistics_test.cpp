/*
 * Checks VU ballistics: a constant 1 settles the second stage at 201/301 and the value at a fixed
 * multiple of it. A 1 kHz sine reads within 1% of its amplitude, the second stage never goes
 * negative while decaying, and Reset zeroes the value.
 */
#include "engine/VuBallistics.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(VuBallistics, ConstantOneSettlesAt201Over301)
{
  VuBallistics vu;
  vu.Setup(0.27, 0.0, 48000.0);
  for (int i = 0; i < 48000 * 5; ++i)
    vu.Process(1.0, 1.0);
  EXPECT_NEAR(vu.GetStage2(), 201.0 / 301.0, 1e-9);
  EXPECT_NEAR(vu.GetValue(), 2.356194490192345 * 201.0 / 301.0, 1e-6) << "about 1.5733";
}

TEST(VuBallistics, SineOfAmplitudeAReadsAboutA)
{
  for (double a : {1.0, 0.25})
  {
    VuBallistics vu;
    vu.Setup(0.27, 0.0, 48000.0);
    double v = 0.0;
    for (int i = 0; i < 48000 * 5; ++i)
    {
      const double x = a * std::sin(2.0 * M_PI * 1000.0 * i / 48000.0);
      vu.Process(x, x);
      v = vu.GetValue();
    }
    EXPECT_NEAR(v, a, 0.01 * a) << "amplitude " << a;
  }
}

TEST(VuBallistics, ResetAndStagesNeverNegative)
{
  VuBallistics vu;
  vu.Setup(0.01, 0.0, 48000.0);
  for (int i = 0; i < 1000; ++i)
    vu.Process(1.0, -1.0);
  for (int i = 0; i < 100000; ++i)
  {
    vu.Process(0.0, 0.0);
    ASSERT_GE(vu.GetStage2(), 0.0);
  }
  vu.Reset();
  EXPECT_EQ(vu.GetValue(), 0.0);
}
