#include "platform/simd/BiquadPair.h"
#include "tests/support/SimdPathTest.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace
{
using simd::BiquadLane;

// The one-channel scalar filter the lanes must reproduce bit for bit.
double Step(BiquadLane& s, double x)
{
  double t = s.b1 * s.x1 + s.b0 * x;
  t = t + s.b2 * s.x2;
  t = t - s.a1 * s.y1;
  t = t - s.a2 * s.y2;
  const double y = t + 1e-25;
  s.x2 = s.x1;
  s.x1 = x;
  s.y2 = s.y1;
  s.y1 = y;
  return y;
}

class BiquadPair : public SimdPathTest
{
};

TEST_P(BiquadPair, EachLaneMatchesTheScalarCascadeExactly)
{
  // Different sections per lane (a shelf and a high pass of loudness weighting at two rates, and
  // arbitrary ones), with state carried over between calls of every length from 0 up.
  const BiquadLane kSections[4] = {
    {1.53512485958697, -2.69169618940638, 1.19839281085285, -1.69065929318241, 0.73248077421585, 0, 0, 0, 0},
    {1.0, -2.0, 1.0, -1.99004745483398, 0.99007225036621, 0, 0, 0, 0},
    {0.3, 0.1, -0.2, -0.5, 0.25, 0.01, -0.02, 0.03, -0.04},
    {0.9, -1.7, 0.85, -1.6, 0.7, 0, 0, 0, 0},
  };
  BiquadLane lanes[4] = {kSections[0], kSections[1], kSections[2], kSections[3]};
  BiquadLane ref[4] = {kSections[0], kSections[1], kSections[2], kSections[3]};
  const simd::BiquadPairFn pair = simd::biquadPairKernel();

  std::mt19937 rng(3);
  std::uniform_real_distribution<double> noise(-1.0, 1.0);
  for (int n = 0; n < 40; ++n)
  {
    std::vector<double> a(static_cast<size_t>(n)), b(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
    {
      // Silence now and then, where the added 1e-25 carries the recursion.
      a[static_cast<size_t>(i)] = n % 5 == 0 ? 0.0 : noise(rng);
      b[static_cast<size_t>(i)] = noise(rng) * 1e-3;
    }
    std::vector<double> wantA = a, wantB = b;
    for (size_t i = 0; i < a.size(); ++i)
    {
      wantA[i] = Step(ref[1], Step(ref[0], wantA[i] + 1e-25) + 1e-25);
      wantB[i] = Step(ref[3], Step(ref[2], wantB[i] + 1e-25) + 1e-25);
    }
    pair(lanes, a.data(), b.data(), n);
    for (size_t i = 0; i < a.size(); ++i)
    {
      ASSERT_EQ(a[i], wantA[i]) << "call " << n << " sample " << i;
      ASSERT_EQ(b[i], wantB[i]) << "call " << n << " sample " << i;
    }
    for (int s = 0; s < 4; ++s)
    {
      ASSERT_EQ(lanes[s].x1, ref[s].x1);
      ASSERT_EQ(lanes[s].x2, ref[s].x2);
      ASSERT_EQ(lanes[s].y1, ref[s].y1);
      ASSERT_EQ(lanes[s].y2, ref[s].y2);
    }
  }
}

OMB_INSTANTIATE_SIMD_PATHS(BiquadPair);
} // namespace
