#include <gtest/gtest.h>

#include <cstdio>

#include "PluginFixture.h"
#include "tests/support/AllocationCounter.h"

namespace
{
// Everything a new instance allocates on its way to running at 4x in blocks of 4096 frames: the
// construction at the framework's first rate and block size, the reset to the host's, and the
// switch to 4x, freed or not: about 31 MB, most of it the four meters at 192 kHz. Resamplers
// exist only for the factors the plug-in offers; with the unused 8x to 256x ones as well it was
// about 107 MB.
constexpr long long kBound = 40ll << 20;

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
} // namespace
