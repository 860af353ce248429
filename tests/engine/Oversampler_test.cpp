#include "engine/Oversampler.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
constexpr double kRate = 48000.0;
constexpr int kBlock = 64;

void InitPlugInWay(Oversampler& os, int factor, double rate = kRate, int block = kBlock)
{
  os.Init(factor, 4, rate, block, 4, 2, 2);
}

TEST(Oversampler, IndexToFactor)
{
  const int expected[] = {1, 2, 4, 8, 16, 32, 64, 128, 256};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(OversamplingIndexToFactor(i), expected[i]);
  EXPECT_EQ(OversamplingIndexToFactor(9), 1);
  EXPECT_EQ(OversamplingIndexToFactor(-1), 1);
}

TEST(Oversampler, LatencyTableAddsOneForSomeFactors)
{
  std::array<std::atomic<int32_t>, Oversampler::kNumFactors> latency{};
  for (int i = 0; i < Oversampler::kNumFactors; ++i) latency[static_cast<size_t>(i)] = 10 * i;
  struct Case
  {
    int factor;
    int expected;
  };
  const Case cases[] = {{1, 0}, {2, 10}, {4, 20}, {8, 31}, {16, 40}, {32, 51}, {64, 61},
                        {128, 71}, {256, 81}, {-1, 0}, {3, 0}, {0, 0}, {512, 0}};
  for (const Case& c : cases) EXPECT_EQ(OversamplingLatencyFor(c.factor, latency), c.expected) << c.factor;
}

TEST(Oversampler, FirstInitBuildsAndMeasures)
{
  Oversampler os;
  EXPECT_EQ(os.mFactor, -1);
  InitPlugInWay(os, 2);
  EXPECT_EQ(os.mFactor, 2);
  EXPECT_EQ(os.mUpLength, kBlock);
  EXPECT_EQ(os.mDownLength, 4 * kBlock);
  EXPECT_EQ(os.mUp, &os.mUpByFactor[1]);
  // Resamplers for the factors up to the maximum only.
  for (int f = 0; f < 3; ++f)
  {
    EXPECT_EQ(os.mUpByFactor[f].size(), 4u) << f;
    EXPECT_EQ(os.mDownByFactor[f].size(), 2u) << f;
  }
  for (int f = 3; f < Oversampler::kNumFactors; ++f)
  {
    EXPECT_TRUE(os.mUpByFactor[f].empty()) << f;
    EXPECT_TRUE(os.mDownByFactor[f].empty()) << f;
    EXPECT_EQ(os.mLatency[f], 0) << f;
  }
  for (const auto& buf : os.mDownInputs) EXPECT_EQ(reinterpret_cast<uintptr_t>(buf.Data()) % 64, 0u);
  EXPECT_EQ(os.mLatency[0], 0);

  // The factor-4 latency is half the count of high-rate samples before the first output.
  Oversampler::Resampler probe(4 * kRate, kRate, 4 * kBlock);
  double zero = 0.0;
  double* out = nullptr;
  int n = 0;
  while (probe.process(&zero, 1, out) == 0) ++n;
  EXPECT_GT(n, 0);
  EXPECT_EQ(os.mLatency[2], n / 2);
  EXPECT_GT(os.mLatency[1], 0);
}

TEST(Oversampler, RebuildsOnlyForNewBlockSizeOrIntegerRate)
{
  Oversampler os;
  InitPlugInWay(os, 1);
  const auto* first = os.mUpByFactor[1][0].get();

  InitPlugInWay(os, 2, kRate + 0.75);
  EXPECT_EQ(os.mUpByFactor[1][0].get(), first);
  EXPECT_EQ(os.mSampleRate, kRate);
  EXPECT_EQ(os.mFactor, 2);

  InitPlugInWay(os, 2, kRate + 1.0);
  EXPECT_EQ(os.mSampleRate, kRate + 1.0);
  EXPECT_EQ(os.mFactor, 2);

  InitPlugInWay(os, 4, kRate + 1.0, 2 * kBlock);
  EXPECT_EQ(os.mBlockSize, 2 * kBlock);
  EXPECT_EQ(os.mDownLength, 8 * kBlock);
  EXPECT_EQ(os.mFactor, 4);

  // A maximum above 256 and a rate or block no host runs at change nothing.
  os.Init(2, 512, kRate, 3 * kBlock, 4, 2, 2);
  os.Init(2, 4, 0.0, kBlock, 4, 2, 2);
  os.Init(2, 4, kRate, 0, 4, 2, 2);
  EXPECT_EQ(os.mBlockSize, 2 * kBlock);
  EXPECT_EQ(os.mFactor, 4);
}

// One up-resampler block of a ramp. Once the filters reach back no further than the ramps fed
// before, every block comes out the same, so the output tells a path just reset from one that
// has run.
std::vector<double> UpBlock(Oversampler& os)
{
  std::vector<double> in(kBlock);
  for (int i = 0; i < kBlock; ++i) in[static_cast<size_t>(i)] = 0.25 + i / 256.0;
  double* out = nullptr;
  const int n = (*os.mUp)[0]->process(in.data(), kBlock, out);
  return std::vector<double>(out, out + n);
}

TEST(Oversampler, SetFactorRules)
{
  Oversampler os;
  InitPlugInWay(os, 2);
  const std::vector<double> fresh = UpBlock(os);
  // Reset to a path that has run on silence: all of its output from the first block on.
  EXPECT_EQ(fresh.size(), 2u * kBlock);
  for (int i = 0; i < 4; ++i) UpBlock(os);
  const std::vector<double> running = UpBlock(os);
  ASSERT_NE(fresh, running);

  // The factor in use, or one above the maximum: nothing is reset.
  os.SetFactor(2);
  os.SetFactor(8);
  EXPECT_EQ(os.mFactor, 2);
  EXPECT_EQ(UpBlock(os), running);

  // A change resets the resamplers it selects.
  os.SetFactor(4);
  os.SetFactor(2);
  EXPECT_EQ(UpBlock(os), fresh);

  // A factor outside the list runs on the factor-1 resamplers with no latency.
  os.SetFactor(3);
  EXPECT_EQ(os.mFactor, 3);
  EXPECT_EQ(os.mUp, &os.mUpByFactor[0]);
  EXPECT_EQ(os.mDown, &os.mDownByFactor[0]);
  EXPECT_EQ(os.GetLatency(), 0);

  os.SetFactor(1);
  EXPECT_EQ(os.GetLatency(), 0);
  os.SetFactor(4);
  EXPECT_EQ(os.GetLatency(), os.mLatency[2]);
}
} // namespace

namespace
{
// What a set-up built on the side brings with it when swapped in: its resamplers, buffers,
// latencies and selected factor; the running set goes back to the side, whole.
TEST(Oversampler, SwapExchangesWholeSets)
{
  Oversampler running;
  InitPlugInWay(running, 2);
  Oversampler built;
  InitPlugInWay(built, 4, kRate, 2 * kBlock);
  const auto* builtUp = built.mUpByFactor[2][0].get();
  const int builtLatency = built.GetLatency();

  running.Swap(built);
  EXPECT_EQ(running.mFactor, 4);
  EXPECT_EQ(running.mBlockSize, 2 * kBlock);
  EXPECT_EQ(running.mUp, &running.mUpByFactor[2]);
  EXPECT_EQ(running.mDown, &running.mDownByFactor[2]);
  EXPECT_EQ((*running.mUp)[0].get(), builtUp);
  EXPECT_EQ(running.GetLatency(), builtLatency);
  EXPECT_EQ(running.mDownInputPtrs[0], running.mDownInputs[0].Data());

  EXPECT_EQ(built.mFactor, 2);
  EXPECT_EQ(built.mBlockSize, kBlock);
  EXPECT_EQ(built.mUp, &built.mUpByFactor[1]);

  // A set never built swaps in as none: no resamplers to run.
  Oversampler empty;
  built.Swap(empty);
  EXPECT_EQ(built.mUp, nullptr);
  EXPECT_EQ(built.mFactor, -1);
  EXPECT_EQ(empty.mUp, &empty.mUpByFactor[1]);
}

// A factor switch in two steps: resetting the resamplers of the factor to come, then pointing
// at them. Selecting resets nothing.
TEST(Oversampler, ResetForThenSelect)
{
  Oversampler os;
  InitPlugInWay(os, 2);
  const std::vector<double> fresh = UpBlock(os);
  for (int i = 0; i < 4; ++i) UpBlock(os);
  const std::vector<double> running = UpBlock(os);
  os.SelectFactor(4);
  UpBlock(os);
  os.SelectFactor(2);
  EXPECT_EQ(UpBlock(os), running);

  EXPECT_TRUE(os.Accepts(4));
  EXPECT_FALSE(os.Accepts(2));
  EXPECT_FALSE(os.Accepts(8));
  os.ResetFor(2);
  EXPECT_EQ(UpBlock(os), fresh);
}

// After a reset the way up and down again withholds nothing more: each block of n samples comes
// back as n samples, the first one included.
TEST(Oversampler, ResetPathDeliversWholeBlocks)
{
  for (int factor : {2, 4})
  {
    Oversampler os;
    InitPlugInWay(os, factor);
    std::vector<double> in(kBlock, 0.25);
    for (int block = 0; block < 4; ++block)
    {
      double* up = nullptr;
      const int m = (*os.mUp)[0]->process(in.data(), kBlock, up);
      ASSERT_EQ(m, factor * kBlock) << factor << " block " << block;
      double* down = nullptr;
      ASSERT_EQ((*os.mDown)[0]->process(up, m, down), kBlock) << factor << " block " << block;
    }
  }
}
} // namespace
