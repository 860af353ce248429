#include "engine/FilterBand.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// The bank is only carried: it must build, reset and free cleanly.
TEST(FilterBank, SectionsBuildResetAndFree)
{
  auto sections = std::make_unique<FilterBankSection[]>(12);
  const FilterBand& band = sections[11].mPairs[3].mSecond;
  EXPECT_EQ(band.mNeedsUpdate, 1);
  EXPECT_EQ(band.mActive, 0);
  EXPECT_EQ(band.mMaxBlock, 1024);
  EXPECT_EQ(band.mGroups[0][4], 0.1);
  EXPECT_EQ(band.mGroups[2][4], 0.01);
  EXPECT_EQ(band.mStages[15].mUpperLimit, 1.9952623149688522);
  EXPECT_EQ(band.mOutputStage.mLowerLimit, -1.9952623149688522);
  for (const auto& design : band.mDesigns) EXPECT_NE(design, nullptr);
}
} // namespace
