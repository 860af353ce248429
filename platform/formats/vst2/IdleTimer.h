#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace iplug
{
// A thread of its own that calls a tick function at a fixed period. It can be paused: Pause()
// returns only once no tick is running, and none starts until Resume().
class IdleTimer
{
public:
  IdleTimer(std::function<void()> tick, int periodMs);
  ~IdleTimer();
  IdleTimer(const IdleTimer&) = delete;
  IdleTimer& operator=(const IdleTimer&) = delete;

  // Both idempotent. Stop() waits for a running tick to end.
  void Start();
  void Stop();

  // From inside a tick only: the loop ends after this tick, then `last` runs on the timer's
  // thread once it no longer touches the timer, so `last` may destroy the timer's owner.
  void StopFromTick(std::function<void()> last);

  void Pause();
  void Resume();

  bool IsRunning() const;
  // Takes effect from the next wait on.
  void SetPeriod(int periodMs);

private:
  void Run();

  std::function<void()> mTick;
  std::function<void()> mLast;
  std::chrono::milliseconds mPeriod;
  mutable std::mutex mMutex;
  std::condition_variable mWake;
  std::thread mThread;
  bool mStopRequested = false;
  bool mPaused = false;
  bool mTicking = false;
};
} // namespace iplug
