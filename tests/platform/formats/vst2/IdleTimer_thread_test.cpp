#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/formats/vst2/IdleTimer.h"

using namespace std::chrono_literals;

namespace
{
void WaitFor(const std::atomic<int>& counter, int atLeast)
{
  while (counter.load() < atLeast) std::this_thread::sleep_for(1ms);
}
} // namespace

TEST(IdleTimer, TicksUntilStopped)
{
  std::atomic<int> ticks{0};
  iplug::IdleTimer timer([&] { ++ticks; }, 2);
  EXPECT_FALSE(timer.IsRunning());
  timer.Start();
  timer.Start(); // a second start changes nothing
  WaitFor(ticks, 3);
  timer.Stop();
  EXPECT_FALSE(timer.IsRunning());
  const int stopped = ticks.load();
  std::this_thread::sleep_for(20ms);
  EXPECT_EQ(ticks.load(), stopped);
}

// The editor's idle calls take over from the timer: once Pause returns, no tick runs.
TEST(IdleTimer, PauseWaitsForARunningTick)
{
  std::atomic<bool> inTick{false};
  std::atomic<int> ticks{0};
  iplug::IdleTimer timer(
    [&] {
      inTick = true;
      std::this_thread::sleep_for(5ms);
      ++ticks;
      inTick = false;
    },
    1);
  timer.Start();
  WaitFor(ticks, 1);
  for (int i = 0; i < 20; ++i)
  {
    timer.Pause();
    EXPECT_FALSE(inTick.load());
    const int paused = ticks.load();
    std::this_thread::sleep_for(3ms);
    EXPECT_EQ(ticks.load(), paused);
    timer.Resume();
  }
  WaitFor(ticks, ticks.load() + 1);
  timer.Stop();
}

TEST(IdleTimer, AThrowingTickDoesNotStopTheTimer)
{
  std::atomic<int> ticks{0};
  iplug::IdleTimer timer(
    [&] {
      ++ticks;
      throw 1;
    },
    1);
  timer.Start();
  WaitFor(ticks, 3);
}

// A tick that ends the timer's owner: the thread is done with the timer before `last` destroys
// it, and nothing joins the thread that does it.
TEST(IdleTimer, StopFromTickRunsLastAfterTheThreadLeftTheTimer)
{
  std::atomic<int> ticks{0}, destroyed{0};
  iplug::IdleTimer* timer = nullptr;
  timer = new iplug::IdleTimer(
    [&] {
      if (++ticks == 2) timer->StopFromTick([&, owned = timer] { delete owned; ++destroyed; });
    },
    2);
  timer->Start();
  WaitFor(destroyed, 1);
  std::this_thread::sleep_for(20ms);
  EXPECT_EQ(ticks.load(), 2);
}
