/*
 * Tests CDSPResampler24_44k at power-of-two ratios, upward and downward. It checks output counts
 * against the withheld delay, identity pass-through, lengths that change nothing, and the settings
 * the constructor refuses. It checks that output does not depend on how input is split into
 * blocks, that clear matches a new object, that the SIMD paths agree, and that measuredLatency
 * matches the real round-trip delay. Helpers such as stream, noise, measuredLatency and
 * hostRoundTrip come from resampler_fixture. The streaming tests run once for each SIMD path
 * through SimdPathTest.
 */
#include "platform/r8b/CDSPResampler.h"
#include "platform/r8b/SymmetricFir.h"
#include "tests/platform/r8b/resampler_fixture.h"
#include "tests/support/SimdPathTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

using r8b::CDSPResampler24_44k;
using namespace r8btest;

namespace
{
// These are the factors tested in both directions; 512 and 3 are among the settings refused below.
const int kFactors[] = {1, 2, 4, 8, 16, 32, 64, 128, 256};

// Outputs after n inputs, once the withheld delay (at the high rate) has been filled.
long expectedTotal(bool up, int factor, int delay, long n)
{
  if (up)
    return std::max(0L, factor * n - delay);
  return n > delay ? (n - 1 - delay) / factor + 1 : 0;
}

TEST(CDSPResamplerTest, OutputCountsFollowTheWithheldDelayThenTheRatio)
{
  struct Case
  {
    double rate;
    int block;
  };
  const Case cases[] = {{22050.0, 1}, {44100.0, 3}, {48000.0, 64}, {96000.0, 100}, {192000.0, 256}};
  for (int factor : kFactors)
    for (const Case& c : cases)
      for (bool up : {true, false})
      {
        SCOPED_TRACE(testing::Message() << "factor " << factor << (up ? " up" : " down") << " rate " << c.rate
                                        << " block " << c.block);
        // A downward call takes factor times the block at the high rate, so that it returns one
        // block at the base rate.
        const int inLen = up ? c.block : c.block * factor;
        CDSPResampler24_44k r(up ? c.rate : c.rate * factor, up ? c.rate * factor : c.rate, inLen);
        // The withheld delay, in high-rate samples.
        const int delay = up ? r.getLatency() : r.getLatency() * factor + static_cast<int>(r.getLatencyFrac() * factor);
        if (factor == 1)
        {
          EXPECT_EQ(delay, 0);
        }
        std::vector<double> in(static_cast<size_t>(inLen), 0.25);
        long fed = 0;
        long total = 0;
        // Long enough to leave the start-up: the largest delay is 256 x 113 high-rate samples.
        const long calls = std::max(4L, 2L + (up ? 30000L / (factor * c.block) : 30000L / inLen));
        for (long k = 0; k < calls; ++k)
        {
          double* op = nullptr;
          const int got = r.process(in.data(), inLen, op);
          fed += inLen;
          total += got;
          ASSERT_EQ(total, expectedTotal(up, factor, delay, fed)) << "call " << k;
          // No single call may return more than getMaxOutLen promises for its input length.
          ASSERT_LE(got, r.getMaxOutLen(inLen));
        }
        double* op = nullptr;
        // Past the start-up, every call returns exactly one block times the ratio.
        EXPECT_EQ(r.process(in.data(), inLen, op), up ? factor * c.block : c.block) << "steady state";
      }
}

TEST(CDSPResamplerTest, IdentityPassesEveryCallThroughAtOnce)
{
  CDSPResampler24_44k r(44100.0, 44100.0, 16);
  EXPECT_EQ(r.getLatency(), 0);
  EXPECT_EQ(r.getLatencyFrac(), 0.0);
  const std::vector<double> in = noise(16, 1);
  // Lengths include 0, and each call returns exactly its own input without delay.
  for (int len : {16, 1, 0, 7})
  {
    double* op = nullptr;
    ASSERT_EQ(r.process(const_cast<double*>(in.data()), len, op), len);
    for (int i = 0; i < len; ++i)
      EXPECT_EQ(op[i], in[static_cast<size_t>(i)]);
  }
}

TEST(CDSPResamplerTest, LengthZeroAndOverlongCallsChangeNothing)
{
  for (bool up : {true, false})
  {
    SCOPED_TRACE(up ? "up" : "down");
    const int maxIn = 32;
    CDSPResampler24_44k touched(up ? 48000.0 : 192000.0, up ? 192000.0 : 48000.0, maxIn);
    CDSPResampler24_44k fresh(up ? 48000.0 : 192000.0, up ? 192000.0 : 48000.0, maxIn);
    std::vector<double> big = noise(maxIn + 1, 2);
    double* op = nullptr;
    // Lengths of 0, above maxIn, and below 0 all return 0 outputs but still set op. The equal
    // streams below show that these calls left no trace in the state.
    EXPECT_EQ(touched.process(big.data(), 0, op), 0);
    EXPECT_EQ(touched.process(big.data(), maxIn + 1, op), 0);
    EXPECT_EQ(touched.process(big.data(), -1, op), 0);
    EXPECT_NE(op, nullptr);
    const std::vector<double> in = noise(4000, 3);
    EXPECT_EQ(stream(touched, in, {maxIn}), stream(fresh, in, {maxIn}));
  }
}

TEST(CDSPResamplerTest, UnsupportedSettingsAreRefusedAtConstruction)
{
  // Refused in turn: a ratio that is not whole, a factor of 3, factors of 512 upward and downward,
  // zero rates, and a negative maximum input length.
  EXPECT_THROW(CDSPResampler24_44k(44100.0, 48000.0, 64), std::invalid_argument);
  EXPECT_THROW(CDSPResampler24_44k(44100.0, 3 * 44100.0, 64), std::invalid_argument);
  EXPECT_THROW(CDSPResampler24_44k(44100.0, 512 * 44100.0, 64), std::invalid_argument);
  EXPECT_THROW(CDSPResampler24_44k(512 * 44100.0, 44100.0, 64), std::invalid_argument);
  EXPECT_THROW(CDSPResampler24_44k(0.0, 0.0, 64), std::invalid_argument);
  EXPECT_THROW(CDSPResampler24_44k(44100.0, 88200.0, -1), std::invalid_argument);
  EXPECT_THROW(r8b::CDSPResampler(44100.0, 88200.0, 64, 0.0, 124.28, r8b::fprLinearPhase), std::invalid_argument);
}

// Each SIMD path on its own, and both against each other: the kernels round alike.
class CDSPResamplerStreamingTest : public SimdPathTest
{
};

TEST_P(CDSPResamplerStreamingTest, OutputDoesNotDependOnTheBlockSplit)
{
  // The splits include single samples, a prime-length block and mixed sizes, and each must
  // reproduce the one-call result bit for bit.
  const std::vector<std::vector<int>> splits = {{1}, {3, 1, 64, 7}, {127}, {2, 500, 1, 33}};
  for (int factor : kFactors)
    for (bool up : {true, false})
    {
      SCOPED_TRACE(testing::Message() << "factor " << factor << (up ? " up" : " down"));
      const int maxIn = 600 * (up ? 1 : factor);
      // The downward input stops growing at factor 16, but the reference must still be non-empty
      // at every factor.
      const size_t n = up ? 1500 : 1500 * static_cast<size_t>(std::min(factor, 16));
      const std::vector<double> in = noise(n, 4);
      const double base = 44100.0;
      // The maximum input is set to n so that the reference takes the whole input in one call.
      CDSPResampler24_44k whole(up ? base : base * factor, up ? base * factor : base, static_cast<int>(n));
      const std::vector<double> reference = stream(whole, in, {static_cast<int>(n)});
      ASSERT_FALSE(reference.empty());
      for (const std::vector<int>& split : splits)
      {
        CDSPResampler24_44k r(up ? base : base * factor, up ? base * factor : base, maxIn);
        ASSERT_EQ(stream(r, in, split), reference) << "split starting " << split.front();
      }
    }
}

TEST_P(CDSPResamplerStreamingTest, ClearReturnsToTheStateOfANewObject)
{
  for (int factor : {2, 4, 16})
    for (bool up : {true, false})
    {
      SCOPED_TRACE(testing::Message() << "factor " << factor << (up ? " up" : " down"));
      const int maxIn = 256;
      const double src = up ? 48000.0 : 48000.0 * factor;
      const double dst = up ? 48000.0 * factor : 48000.0;
      const std::vector<double> in = noise(3000, 5);
      CDSPResampler24_44k fresh(src, dst, maxIn);
      const std::vector<double> expected = stream(fresh, in, {37});
      CDSPResampler24_44k used(src, dst, maxIn);
      // Cleared once in the middle of the start-up and once in the steady state.
      for (size_t before : {5u, 2500u})
      {
        stream(used, noise(before, 6), {maxIn});
        used.clear();
        EXPECT_EQ(stream(used, in, {37}), expected) << "after " << before;
      }
    }
}

OMB_INSTANTIATE_SIMD_PATHS(CDSPResamplerStreamingTest);

TEST(CDSPResamplerTest, SimdPathsAgreeToRounding)
{
  // Without AVX2 there would be only one path to compare, so the test skips.
  if (!r8b::simdPathSupported(r8b::SimdPath::Avx2))
    GTEST_SKIP() << "this processor lacks AVX2";
  const std::vector<double> in = noise(5000, 7);
  // Indexed by the path's value; a path the processor lacks leaves its entry empty.
  std::vector<double> results[3];
  for (r8b::SimdPath path : {r8b::SimdPath::Baseline, r8b::SimdPath::Avx2, r8b::SimdPath::Avx512})
  {
    if (!r8b::simdPathSupported(path))
      continue;
    r8b::pinSimdPath(path);
    CDSPResampler24_44k up(48000.0, 192000.0, 100);
    CDSPResampler24_44k down(192000.0, 48000.0, 400);
    results[static_cast<int>(path)] = stream(down, stream(up, in, {100}), {400});
  }
  // Unpinned so that later tests choose the path as usual.
  r8b::unpinSimdPath();
  ASSERT_FALSE(results[0].empty());
  ASSERT_EQ(results[0].size(), results[1].size());
  for (size_t i = 0; i < results[0].size(); ++i)
    ASSERT_NEAR(results[0][i], results[1][i], 1e-13) << "sample " << i;
  // Both wide kernels fuse the same sums in the same order.
  if (!results[2].empty())
  {
    EXPECT_EQ(results[2], results[1]);
  }
}

// The oversampler counts the zeros a down-resampler swallows; that must be where an impulse
// through up and down really comes out in the host's timeline, whatever the rate and block.
TEST(CDSPResamplerTest, MeasuredLatencyIsTheRoundTripDelay)
{
  const double rates[] = {22050.0, 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0};
  const int blocks[] = {1, 2, 3, 16, 64, 100, 333, 512};
  for (int factor : {2, 4})
    for (double rate : rates)
    {
      // This object exists only for measuredLatency, which the test checks against impulses sent
      // through hostRoundTrip.
      CDSPResampler24_44k down(factor * rate, rate, 16);
      const int latency = measuredLatency(down, factor);
      EXPECT_LE(latency, 130) << "factor " << factor;
      for (int block : blocks)
      {
        SCOPED_TRACE(testing::Message() << "factor " << factor << " rate " << rate << " block " << block);
        // The impulse moves with the block size, so it lands at different places within a block.
        const size_t at = 1200 + static_cast<size_t>(block) / 2;
        const std::vector<double> y = hostRoundTrip(factor, rate, block, at, at + 400);
        const size_t peak = static_cast<size_t>(std::max_element(y.begin(), y.end()) - y.begin());
        // The peak must come out exactly latency base samples after the impulse.
        ASSERT_EQ(peak, at + static_cast<size_t>(latency));
        // Centred exactly: the response is symmetric about the reported delay.
        for (size_t k = 1; k <= static_cast<size_t>(latency); ++k)
          ASSERT_EQ(y[peak - k], y[peak + k]) << "offset " << k;
        EXPECT_EQ(y[peak + latency + 1], 0.0) << "nothing after the filter's reach";
      }
    }
}

TEST(CDSPResamplerTest, MeasuredLatencyMatchesTheWithheldSamplesAtEveryFactor)
{
  for (int factor : kFactors)
  {
    if (factor == 1)
      continue;
    SCOPED_TRACE(testing::Message() << "factor " << factor);
    CDSPResampler24_44k up(44100.0, factor * 44100.0, 64);
    CDSPResampler24_44k down(factor * 44100.0, 44100.0, 64 * factor);
    const int latency = measuredLatency(down, factor);
    // Base-rate samples fed minus those returned after the round trip.
    const std::vector<double> in(3000, 0.0);
    const std::vector<double> out = stream(down, stream(up, in, {64}), {64 * factor});
    // For example, if 3000 zeros go in and 2900 come out, the latency must be 100: the samples
    // still withheld after the round trip.
    EXPECT_EQ(static_cast<long>(in.size() - out.size()), latency);
  }
}
} // namespace
