#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "tests/conformance/ConformanceFixture.h"

namespace conformance
{
namespace
{
enum class Values
{
  InRange,    // uniform in [0, 1]
  Edges,      // 0 and 1 only
  OutOfRange, // below 0, above 1, huge, infinite and NaN
  Mixed,
};

struct FuzzCase
{
  const char* name;
  Values values;
  uint32_t seed;
};

const FuzzCase kFuzzCases[] = {
  {"in range", Values::InRange, 1},
  {"edges", Values::Edges, 2},
  {"out of range", Values::OutOfRange, 3},
  {"mixed", Values::Mixed, 4},
  {"mixed again", Values::Mixed, 5},
};

float Draw(Values kind, std::mt19937& rng)
{
  static const float kOut[] = {-0.5f, -1e30f, 1.5f, 2.0f, 1e30f, std::numeric_limits<float>::infinity(),
                               -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()};
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  switch (kind)
  {
  case Values::InRange: return unit(rng);
  case Values::Edges: return unit(rng) < 0.5f ? 0.0f : 1.0f;
  case Values::OutOfRange: return kOut[rng() % std::size(kOut)];
  case Values::Mixed: break;
  }
  const Values pick[] = {Values::InRange, Values::Edges, Values::OutOfRange};
  return Draw(pick[rng() % 3], rng);
}

// Random values for every parameter between blocks; the output stays finite, every value read back
// lies in [0, 1]; then the state goes to a new instance, which reports the same values and saves
// byte for byte the same state.
TEST(Conformance, ParameterFuzzingThenStateRoundTrip)
{
  for (const FuzzCase& c : kFuzzCases)
  {
    SCOPED_TRACE(c.name);
    auto plug = Start(44100.0, 128);
    ASSERT_NE(plug, nullptr);
    std::mt19937 rng(c.seed);
    const int n = plug->Effect().numParams;
    const Planar input = Tones(128, 44100.0);
    long allocations = 0;
    for (int round = 0; round < 60; ++round)
    {
      for (int k = 0; k < 4; ++k)
      {
        const int idx = static_cast<int>(rng() % static_cast<uint32_t>(n));
        const float before = plug->GetParameter(idx);
        const float v = Draw(c.values, rng);
        plug->SetParameter(idx, v);
        const float after = plug->GetParameter(idx);
        ASSERT_TRUE(after >= 0.0f && after <= 1.0f) << "parameter " << idx << " set to " << v << " reads " << after;
        if (std::isnan(v))
        {
          EXPECT_EQ(after, before) << "NaN changed parameter " << idx;
        }
      }
      const Planar out = Process(*plug, input, {128}, &allocations);
      for (const auto& ch : out)
        for (float s : ch) ASSERT_TRUE(std::isfinite(s)) << "round " << round;
    }
    EXPECT_EQ(allocations, 0);

    for (bool program : {false, true})
    {
      SCOPED_TRACE(program ? "program chunk" : "bank chunk");
      const std::vector<uint8_t> saved = plug->GetChunk(program);
      ASSERT_FALSE(saved.empty());
      auto other = Start(44100.0, 128);
      ASSERT_NE(other, nullptr);
      ASSERT_EQ(other->SetChunk(program, saved), 1);
      EXPECT_EQ(other->GetChunk(program), saved);
      // The state keeps plain values to six decimals: the same values to that precision, and exactly
      // the same from then on.
      const std::vector<float> mine = plug->AllParameters(), restored = other->AllParameters();
      for (int i = 0; i < n; ++i)
        EXPECT_NEAR(restored[static_cast<size_t>(i)], mine[static_cast<size_t>(i)], 1e-6f) << "parameter " << i;
      auto third = Start(44100.0, 128);
      ASSERT_NE(third, nullptr);
      ASSERT_EQ(third->SetChunk(program, other->GetChunk(program)), 1);
      EXPECT_EQ(third->AllParameters(), restored);
      EXPECT_EQ(third->GetChunk(program), saved);
    }
  }
}
} // namespace
} // namespace conformance
