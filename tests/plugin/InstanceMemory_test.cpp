#include <gtest/gtest.h>

#include <cstdio>

#include "PluginFixture.h"
#include "engine/EngineTypes.h"
#include "engine/LevelMeterSetup.h"
#include "tests/support/AllocationCounter.h"

namespace
{
// Everything a new instance allocates on its way to running at 4x in blocks of 4096 frames: the
// construction at the framework's first rate and block size, the reset to the host's, and the
// switch to 4x, freed or not: about 4.5 MB. Resamplers exist only for the factors the plug-in
// offers; with the unused 8x to 256x ones as well it was about 107 MB, and with the meters' unread
// pre-delay lines and windows about 31 MB.
constexpr long long kBound = 10ll << 20;

TEST(InstanceMemory, FreshInstanceAt4xAndBlock4096)
{
  if (!testsupport::CountsMalloc()) GTEST_SKIP() << "the sanitizer's allocator: aligned buffers are not counted";
  long long bytes = 0;
  {
    const testsupport::AllocationWindow window;
    auto host = MakeHostedPlugin();
    host->Reset(48000.0, 4096);
    host->SetParamPlainFromHost(kProc_oversampling, 2);
    ASSERT_EQ(PluginOf(*host).mOversampler.mFactor, 4);
    bytes = window.Bytes();
  }
  std::printf("a fresh instance at 4x, block 4096, allocated %.1f MB\n", static_cast<double>(bytes) / (1 << 20));
  EXPECT_LT(bytes, kBound);
}

// A meter's set-up allocates the one window its type reads and nothing else: no pre-delay lines
// (no type delays its input) and no ring for a window another algorithm would read.
TEST(InstanceMemory, MeterSetUpAllocatesOnlyTheWindowItReads)
{
  if (!testsupport::CountsMalloc()) GTEST_SKIP() << "the sanitizer's allocator: aligned buffers are not counted";
  constexpr double kFs = 768000.0; // 192 kHz at 4x
  struct Case
  {
    int type;
    double windowSeconds; // 0: no window read
  };
  const Case kCases[] = {
    {kMeterPeak, 0.0}, {kMeterRms, 0.6}, {kMeterEbuMl, 0.3}, {kMeterEbuSl, 3.0}, {kMeterVu, 0.0},
  };
  for (const Case& c : kCases)
  {
    SCOPED_TRACE(c.type);
    const long long ring = static_cast<long long>(c.windowSeconds * kFs) * static_cast<long long>(sizeof(double));
    long long bytes = 0;
    {
      const testsupport::AllocationWindow window;
      const LevelMeterSetup setup = LevelMeterSetup::ForMeterType(c.type, kFs);
      bytes = window.Bytes();
    }
    EXPECT_GE(bytes, ring);
    EXPECT_LT(bytes, ring + ring / 100 + 4096); // the ring's block sums are a small part of it
  }
}
} // namespace
