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
  EXPECT_EQ(os.mUpByFactor[8].size(), 4u);
  EXPECT_EQ(os.mDownByFactor[8].size(), 2u);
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

// Output count of one up-resampler block: a fresh resampler delivers less while it fills.
int UpCount(Oversampler& os)
{
  std::vector<double> in(kBlock, 0.25);
  double* out = nullptr;
  return (*os.mUp)[0]->process(in.data(), kBlock, out);
}

TEST(Oversampler, SetFactorRules)
{
  Oversampler os;
  InitPlugInWay(os, 2);
  const int fresh = UpCount(os);
  const int running = UpCount(os);
  ASSERT_NE(fresh, running);

  // The factor in use, or one above the maximum: nothing is cleared.
  os.SetFactor(2);
  os.SetFactor(8);
  EXPECT_EQ(os.mFactor, 2);
  EXPECT_EQ(UpCount(os), running);

  // A change clears every resampler.
  os.SetFactor(4);
  os.SetFactor(2);
  EXPECT_EQ(UpCount(os), fresh);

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
