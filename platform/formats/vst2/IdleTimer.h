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

  void Pause();
  void Resume();

  bool IsRunning() const;
  // Takes effect from the next wait on.
  void SetPeriod(int periodMs);

private:
  void Run();

  std::function<void()> mTick;
  std::chrono::milliseconds mPeriod;
  mutable std::mutex mMutex;
  std::condition_variable mWake;
  std::thread mThread;
  bool mStopRequested = false;
  bool mPaused = false;
  bool mTicking = false;
};
} // namespace iplug
