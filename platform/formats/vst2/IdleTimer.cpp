#include "platform/formats/vst2/IdleTimer.h"

namespace iplug
{
IdleTimer::IdleTimer(std::function<void()> tick, int periodMs) : mTick(std::move(tick)), mPeriod(periodMs) {}

IdleTimer::~IdleTimer() { Stop(); }

void IdleTimer::Start()
{
  std::lock_guard<std::mutex> lock(mMutex);
  if (mThread.joinable()) return;
  mStopRequested = false;
  mThread = std::thread([this] { Run(); });
}

void IdleTimer::Stop()
{
  std::thread thread;
  {
    std::lock_guard<std::mutex> lock(mMutex);
    if (!mThread.joinable()) return;
    mStopRequested = true;
    thread = std::move(mThread);
  }
  mWake.notify_all();
  // A tick that ends up here (the host closing the plug-in from inside a callback) cannot wait
  // for itself; its loop sees the stop request as soon as the tick returns.
  if (thread.get_id() == std::this_thread::get_id())
    thread.detach();
  else
    thread.join();
}

void IdleTimer::StopFromTick(std::function<void()> last)
{
  std::lock_guard<std::mutex> lock(mMutex);
  mStopRequested = true;
  mLast = std::move(last);
  // Nobody joins a thread that finishes by destroying its own timer.
  if (mThread.joinable()) mThread.detach();
}

void IdleTimer::Pause()
{
  std::unique_lock<std::mutex> lock(mMutex);
  mPaused = true;
  mWake.wait(lock, [this] { return !mTicking; });
}

void IdleTimer::Resume()
{
  std::lock_guard<std::mutex> lock(mMutex);
  mPaused = false;
}

void IdleTimer::SetPeriod(int periodMs)
{
  std::lock_guard<std::mutex> lock(mMutex);
  mPeriod = std::chrono::milliseconds(periodMs);
}

bool IdleTimer::IsRunning() const
{
  std::lock_guard<std::mutex> lock(mMutex);
  return mThread.joinable();
}

void IdleTimer::Run()
{
  std::unique_lock<std::mutex> lock(mMutex);
  while (!mStopRequested)
  {
    if (mWake.wait_for(lock, mPeriod, [this] { return mStopRequested; })) break;
    if (mPaused) continue;
    mTicking = true;
    lock.unlock();
    try
    {
      mTick();
    }
    catch (...)
    {
      // A failed tick is dropped; the next one runs as usual.
    }
    lock.lock();
    mTicking = false;
    mWake.notify_all();
  }
  const std::function<void()> last = std::move(mLast);
  lock.unlock();
  if (last) last();
}
} // namespace iplug
