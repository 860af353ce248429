/*
 * Checks that, once a chain is set up, block processing at each oversampling mode allocates
 * nothing, with warm saturation, fluctuation, clipping and side monitoring all on, across uneven
 * block sizes, a long bypass and forced mono.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ChainFixture.h"
#include "tests/support/AllocationCounter.h"

namespace
{
TEST(NoAllocation, BlockProcessingAllocatesNothing)
{
  for (int osMode : {0, 1, 2})
  {
    Chain chain(48000.0, 256, osMode);
    chain.Saturation(kSatWarm, 40.0, 60.0, 3);
    chain.P().mSatFluctuation = 50.0;
    chain.P().UpdateSaturationParams();
    chain.P().mClipOn = 1;
    chain.P().mMonMode = kPlacementSide;

    std::vector<double> inL(1000), inR(1000), outL(1000), outR(1000);
    for (size_t i = 0; i < inL.size(); ++i)
    {
      inL[i] = 0.9 * std::sin(0.01 * static_cast<double>(i));
      inR[i] = 0.7 * std::cos(0.013 * static_cast<double>(i));
    }
    // The window opens only after set-up and the buffers are filled, so it counts only the
    // allocations of the ProcessBlock calls below.
    const testsupport::AllocationWindow window;
    for (int block : {256, 100, 1000, 1})
      for (int rep = 0; rep < 20; ++rep) chain.Host().ProcessBlock(inL.data(), inR.data(), outL.data(), outR.data(), block);
    chain.P().mBypass = 1;
    for (int rep = 0; rep < 100; ++rep) chain.Host().ProcessBlock(inL.data(), inR.data(), outL.data(), outR.data(), 256);
    chain.P().mForceMono = 1;
    chain.Host().ProcessBlock(inL.data(), inR.data(), outL.data(), outR.data(), 256);
    EXPECT_EQ(window.Count(), 0) << "OS mode " << osMode;
  }
}
} // namespace
