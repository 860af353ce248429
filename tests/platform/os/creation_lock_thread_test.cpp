/*
 * Checks from eight threads that CreateUnderCreationLock runs one construction at a time. It also
 * checks that a construction that throws yields null and leaves the lock free for another thread.
 */
#include "platform/os/Locks.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

TEST(CreationLock, ConstructionsNeverOverlap)
{
  std::atomic<int> inside{0};
  std::atomic<int> maxInside{0};
  std::vector<std::thread> threads;
  std::vector<int*> made(8, nullptr);
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&, t] {
      made[t] = os::CreateUnderCreationLock([&]() -> int* {
        // Counts constructions inside at once; the compare-exchange loop raises maxInside only
        // while it is below now and retries when another thread changed it first.
        const int now = ++inside;
        int seen = maxInside.load();
        while (now > seen && !maxInside.compare_exchange_weak(seen, now)) {}
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        --inside;
        return new int(t);
      });
    });
  for (auto& th : threads) th.join();
  EXPECT_EQ(maxInside.load(), 1);
  for (int* p : made)
  {
    ASSERT_NE(p, nullptr);
    delete p;
  }
}

TEST(CreationLock, ThrowingConstructionGivesNullAndReleasesTheLock)
{
  int* p = os::CreateUnderCreationLock([]() -> int* { throw std::runtime_error("no"); });
  EXPECT_EQ(p, nullptr);
  // Another thread can take the lock again.
  bool taken = false;
  std::thread([&] {
    taken = os::CreationLock().try_lock();
    if (taken) os::CreationLock().unlock();
  }).join();
  EXPECT_TRUE(taken);
}
