/*
 * Checks that ParseChannelIOStr splits space-separated in-out entries and reads dot-separated bus
 * lists, that it drops malformed entries, and that it returns nothing for empty or null input.
 */
#include "platform/iplug/IPlugChannelIO.h"

#include <gtest/gtest.h>

namespace
{
using iplug::ParseChannelIOStr;

TEST(ParseChannelIOStr, ReadsConfigurationsAndSkipsBrokenOnes)
{
  const auto configs = ParseChannelIOStr("1-1 2-2");
  ASSERT_EQ(configs.size(), 2u);
  EXPECT_EQ(configs[0].inBuses, std::vector<int>{1});
  EXPECT_EQ(configs[0].outBuses, std::vector<int>{1});
  EXPECT_EQ(configs[1].inBuses, std::vector<int>{2});
  EXPECT_EQ(configs[1].outBuses, std::vector<int>{2});

  // Of these five entries only "2.2-2" and "1-2" survive; "x-1", "1-" and "-1" each lack a
  // readable count on one side.
  const auto buses = ParseChannelIOStr("2.2-2 x-1 1- -1 1-2");
  ASSERT_EQ(buses.size(), 2u);
  EXPECT_EQ(buses[0].inBuses, (std::vector<int>{2, 2}));
  EXPECT_EQ(buses[1].outBuses, std::vector<int>{2});

  EXPECT_TRUE(ParseChannelIOStr("").empty());
  EXPECT_TRUE(ParseChannelIOStr(nullptr).empty());
}
} // namespace
