#pragma once
#include <mutex>

namespace os
{
// A recursive lock with the semantics of a Windows critical section. It also counts, per thread,
// the locks of its kind the thread holds, so a check can tell whether a step (an allocation in a
// test, say) runs under one.
class RecursiveLock
{
public:
  void lock()
  {
    mMutex.lock();
    ++tHeld;
  }
  bool try_lock()
  {
    if (!mMutex.try_lock()) return false;
    ++tHeld;
    return true;
  }
  void unlock()
  {
    --tHeld;
    mMutex.unlock();
  }
  // Locks of this kind the calling thread holds now (a recursive entry counts again).
  static int HeldByThisThread() { return tHeld; }

private:
  std::recursive_mutex mMutex;
  static inline thread_local int tHeld = 0;
};
using LockGuard = std::lock_guard<RecursiveLock>;

// The process-wide lock that serialises plug-in construction. Created on first use.
RecursiveLock& CreationLock();

// Runs make() under the creation lock. An exception never leaves: it gives null, and the lock
// is released either way.
template <class Make>
auto CreateUnderCreationLock(Make&& make) -> decltype(make())
{
  LockGuard lock(CreationLock());
  try
  {
    return make();
  }
  catch (...)
  {
    return nullptr;
  }
}
} // namespace os
