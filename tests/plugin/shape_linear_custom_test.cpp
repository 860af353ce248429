/*
 * Checks the VU needle's 15-point table in both directions. InterpolateNormalized maps dB to a
 * needle position and clamps outside the table: -144 and -100 dB give 0, and 10 dB gives 1.
 * InterpolateValue maps a position back to dB and clamps too: 1.5 reads 4 dB, and -0.5 reads -100
 * dB.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "PluginFixture.h"

TEST(ShapeLinearCustom, NeedleTableBothWays)
{
  auto host = MakeHostedPlugin();
  const ShapeLinearCustom& shape = PluginOf(*host).mVUNeedleShape;
  ASSERT_EQ(shape.NPoints(), 15);
  struct Case
  {
    double db;
    double position;
  };
  const Case toPosition[] = {{-144, 0.0}, {-100, 0.0}, {-60, 0.04}, {-20, 0.08}, {-18, 0.1},  {-3.5, 0.5325},
                             {0, 0.745},  {0.5, 0.7725}, {4, 1.0},  {10, 1.0}};
  for (const auto& c : toPosition) EXPECT_NEAR(shape.InterpolateNormalized(c.db), c.position, 1e-12) << c.db;
  const Case toValue[] = {{0, 0.745}, {-60, 0.04}, {4, 1.5}, {-100, -0.5}, {-3.5, 0.5325}};
  for (const auto& c : toValue) EXPECT_NEAR(shape.InterpolateValue(c.position), c.db, 1e-9) << c.position;
  // NaN maps to the bottom of the scale instead of carrying through.
  EXPECT_EQ(shape.InterpolateNormalized(std::numeric_limits<double>::quiet_NaN()), 0.0);

  // A duplicate made through the shape interface maps the same.
  std::unique_ptr<iplug::IParam::Shape> copy(shape.Clone());
  const iplug::IParam unused;
  // A step of 0.25 is exact in binary, so every dB value is exact and EXPECT_EQ can demand
  // identical results from the clone.
  for (double db = -110; db <= 10; db += 0.25)
    EXPECT_EQ(copy->ValueToNormalized(db, unused), shape.InterpolateNormalized(db));
}

TEST(ShapeLinearCustom, EmptyAndOnePointTables)
{
  ShapeLinearCustom empty;
  // An empty table answers 0 both ways, and a one-point table answers its single point for any
  // input.
  EXPECT_EQ(empty.InterpolateNormalized(-5), 0.0);
  EXPECT_EQ(empty.InterpolateValue(0.3), 0.0);
  ShapeLinearCustom one;
  one.AddPoint(-6, 0.25);
  EXPECT_EQ(one.InterpolateNormalized(100), 0.25);
  EXPECT_EQ(one.InterpolateValue(0.9), -6.0);
}
