#include "platform/r8b/HalfbandDesign.h"
#include "tests/platform/r8b/resampler_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace r8btest;

namespace
{
// Straight from the taps, independent of the design's own evaluation.
double response(const r8b::HalfbandDesign& d, double f)
{
  double acc = 0.5;
  for (int s = 0; s < d.pairs(); ++s)
    acc += 2.0 * d.oddTaps[static_cast<size_t>(s)] * std::cos(2.0 * std::numbers::pi * f * (2 * s + 1));
  return acc;
}

// Every stage of a cascade up to 256x: the pass band edge halves with each step up.
TEST(HalfbandDesignTest, EveryStageReachesTheAttenuationAndStaysFlat)
{
  for (int stage = 0; stage < 8; ++stage)
  {
    const double passEdge = r8b::cascadePassEdge(8.0, stage);
    SCOPED_TRACE(testing::Message() << "stage " << stage << " pass edge " << passEdge);
    const r8b::HalfbandDesign d = r8b::cachedHalfband(passEdge, kAttenDb);
    EXPECT_DOUBLE_EQ(response(d, 0.0), 1.0);
    // 256 points per side lobe.
    const int points = 128 * d.halfLength();
    double stopWorst = 0.0;
    double passWorst = 0.0;
    for (int i = 0; i <= points; ++i)
    {
      const double f = passEdge * i / points;
      stopWorst = std::max(stopWorst, std::fabs(response(d, 0.5 - f)));
      passWorst = std::max(passWorst, std::fabs(toDb(response(d, f))));
    }
    EXPECT_LE(toDb(stopWorst), -kAttenDb);
    EXPECT_LE(passWorst, 0.001);
  }
}

TEST(HalfbandDesignTest, FewerTapsForWiderTransitions)
{
  int previous = 1 << 30;
  for (int stage = 0; stage < 8; ++stage)
  {
    const int pairs = r8b::cachedHalfband(r8b::cascadePassEdge(8.0, stage), kAttenDb).pairs();
    EXPECT_LE(pairs, previous);
    previous = pairs;
  }
}
} // namespace
