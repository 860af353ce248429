#include <gtest/gtest.h>

#include "editor/KnobMath.h"
#include "platform/iplug/IPlugParameter.h"

namespace
{
struct UnitStepCase
{
  double plain;
  bool ctrl, shift;
  int direction;
  double expectedPlain;
};

// Unit stepping is not reached by the layout's knobs (none turns it on), so it is checked here.
TEST(KnobUnitStep, MovesFromTheNearestMultipleOfTheUnit)
{
  iplug::IParam trim;
  trim.InitDouble("Trim", 0.0, -24.0, 24.0, 0.1, "dB");
  const UnitStepCase cases[] = {
    {4.8, false, false, +1, 6.0},  {4.8, false, false, -1, 4.0}, {4.8, true, false, +1, 9.0},
    {4.8, true, true, -1, 3.0},    {4.8, false, true, +1, 4.9},  {-4.84, false, true, -1, -4.9},
    {23.6, true, false, +1, 24.0}, {-24.0, false, false, -1, -24.0},
  };
  for (const auto& c : cases)
  {
    trim.Set(c.plain);
    EXPECT_NEAR(knobmath::StepByUnits(trim, c.ctrl, c.shift, c.direction), (c.expectedPlain + 24.0) / 48.0, 1e-12)
      << c.plain << " ctrl " << c.ctrl << " shift " << c.shift << " dir " << c.direction;
  }
}

TEST(KnobUnitStep, SteppedParameterLandsOnItsStep)
{
  iplug::IParam stages;
  stages.InitInt("Stages", 1, 1, 5);
  stages.Set(3);
  EXPECT_DOUBLE_EQ(knobmath::StepByUnits(stages, false, true, +1), 0.5);  // 3.1 rounds back to 3
  EXPECT_DOUBLE_EQ(knobmath::StepByUnits(stages, true, false, +1), 1.0);  // 6 clamps to 5
}
} // namespace
