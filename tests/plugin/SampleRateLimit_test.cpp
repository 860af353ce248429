#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>

#include "PluginFixture.h"
#include "tests/support/AllocationCounter.h"

namespace
{
// A reset to a rate beyond the limit is refused like a rate of 0: the previous rate and the
// engine stay, and nothing is allocated for the new one (1e9 Hz would ask gigabytes of the meters).
TEST(SampleRateLimit, ResetsBeyondTheLimitKeepThePreviousRate)
{
  struct Case
  {
    double rate;
    bool taken;
  };
  auto host = MakeHostedPlugin();
  Ombrelnogpu& p = PluginOf(*host);
  for (const Case& c : {Case{768000.0, true}, Case{1536000.0, true}, Case{1536001.0, false}, Case{1e7, false},
                        Case{1e9, false}, Case{0.0, false}, Case{48000.0, true}})
  {
    const double before = p.mLastSampleRate;
    const auto start = std::chrono::steady_clock::now();
    long allocations = 0;
    {
      const testsupport::AllocationWindow window;
      host->Reset(c.rate, 512);
      allocations = window.Count();
    }
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    std::printf("reset to %.0f Hz: %.3f ms, %ld allocations\n", c.rate, took.count(), allocations);
    if (c.taken)
    {
      EXPECT_EQ(p.mLastSampleRate, c.rate);
      EXPECT_GT(allocations, 0) << c.rate; // the set-up for the new rate
    }
    else
    {
      EXPECT_EQ(p.mLastSampleRate, before) << c.rate;
      EXPECT_EQ(allocations, 0) << c.rate;
    }
  }
}
} // namespace
