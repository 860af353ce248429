/*
 * Checks the thread-local generator behind os::Rand and os::Srand. Seed 1 gives a fixed sequence,
 * and an unseeded thread behaves as if seeded with 1. Reseeding in another thread leaves this
 * thread's state alone, and every value lies in 0..kRandMax.
 */
#include "platform/os/Rand.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace
{
// Draws from the calling thread's state, so a call inside another thread reads that thread's own
// sequence.
std::vector<int> Draw(int n)
{
  std::vector<int> v;
  for (int i = 0; i < n; ++i) v.push_back(os::Rand());
  return v;
}
} // namespace

TEST(Rand, SeedOneGivesTheRuntimeSequence)
{
  const std::vector<int> expected = {41, 18467, 6334, 26500, 19169};
  os::Srand(1);
  EXPECT_EQ(Draw(5), expected);
  // A thread that never seeded starts as if seeded with 1.
  std::vector<int> fresh;
  std::thread([&] { fresh = Draw(5); }).join();
  EXPECT_EQ(fresh, expected);
}

TEST(Rand, StateBelongsToTheThread)
{
  os::Srand(12345);
  const int first = os::Rand();
  // That thread reseeds and draws 100 values; reseeding here with 12345 must still reproduce
  // first.
  std::thread([] { os::Srand(999); Draw(100); }).join();
  os::Srand(12345);
  EXPECT_EQ(os::Rand(), first);
  for (int v : Draw(1000))
  {
    EXPECT_GE(v, 0);
    EXPECT_LE(v, os::kRandMax);
  }
}
