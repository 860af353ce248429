#include "engine/LevelMeter.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/EngineTypes.h"

TEST(Biquad, KWeightingAt48kHzMatchesTheLoudnessStandard)
{
  LevelMeter meter;
  meter.SetMeterType(kMeterEbuMl, 48000.0);
  const Biquad& shelf = meter.GetShelf();
  const Biquad& highPass = meter.GetHighPass();

  EXPECT_NEAR(shelf.GetB0(), 1.53512485958697, 1e-10);
  EXPECT_NEAR(shelf.GetB1(), -2.69169618940638, 1e-10);
  EXPECT_NEAR(shelf.GetB2(), 1.19839281085285, 1e-10);
  EXPECT_NEAR(shelf.GetA1(), -1.69065929318241, 1e-10);
  EXPECT_NEAR(shelf.GetA2(), 0.73248077421585, 1e-10);

  EXPECT_NEAR(highPass.GetB0(), 1.0, 1e-10);
  EXPECT_NEAR(highPass.GetB1(), -2.0, 1e-10);
  EXPECT_NEAR(highPass.GetB2(), 1.0, 1e-10);
  EXPECT_NEAR(highPass.GetA1(), -1.99004745483398, 1e-10);
  EXPECT_NEAR(highPass.GetA2(), 0.99007225036621, 1e-10);
}

TEST(Biquad, DirectFormOneStep)
{
  // All gains 0: the numerator vanishes and only the constant comes out.
  Biquad b;
  b.Setup(1000.0, 0.0, 0.0, 0.0, 1.0, 48000.0);
  EXPECT_EQ(b.Process(1.0), 1e-25);

  // Impulse response of the K-weighting shelf starts with b0, then b1 - a1 b0.
  Biquad s;
  s.Setup(1681.974450955532, 1.25872093023256, 1.0, 1.58486470113086, 0.70717523695542, 48000.0);
  const double y0 = s.Process(1.0);
  const double y1 = s.Process(0.0);
  EXPECT_NEAR(y0, s.GetB0(), 1e-15);
  EXPECT_NEAR(y1, s.GetB1() - s.GetA1() * y0, 1e-15);
}

TEST(Biquad, SilenceSettlesAtATinyNormalNumber)
{
  Biquad b;
  b.Setup(38.13547087611304, 0.0, 0.0, 1.00499489871469, 0.50032703732504, 48000.0);
  b.Process(1.0);
  double y = 0.0;
  for (int i = 0; i < 2000000; ++i)
    y = b.Process(0.0);
  EXPECT_GT(y, 0.0);
  EXPECT_LT(y, 1e-20);
  EXPECT_EQ(std::fpclassify(y), FP_NORMAL);
}

TEST(Biquad, StabilityOfTheKWeightingShelfByRate)
{
  // The shelf's corner is 1682 Hz: at rates below twice that its bilinear design has a pole
  // outside the unit circle; a pass-through section is stable at any rate.
  struct Case
  {
    double fs;
    bool stable;
  };
  const Case kCases[] = {{1000.0, false}, {2000.0, false}, {3000.0, false}, {3360.0, false},
                         {3370.0, true},  {4000.0, true},  {48000.0, true}};
  for (const Case& c : kCases)
  {
    SCOPED_TRACE(c.fs);
    Biquad shelf;
    shelf.Setup(1681.974450955532, 1.25872093023256, 1.0, 1.58486470113086, 0.70717523695542, c.fs);
    EXPECT_EQ(shelf.IsStable(), c.stable);
    shelf.SetupPassThrough();
    EXPECT_TRUE(shelf.IsStable());
    EXPECT_EQ(shelf.Process(0.25), 0.25 + 1e-25);
  }
}
