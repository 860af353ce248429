#pragma once
#include <mutex>

namespace os
{
// A recursive lock with the semantics of a Windows critical section.
using RecursiveLock = std::recursive_mutex;
using LockGuard = std::lock_guard<std::recursive_mutex>;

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
