#pragma once
#include <mutex>

namespace os
{
// A recursive lock with the semantics of a Windows critical section.
using RecursiveLock = std::recursive_mutex;
using LockGuard = std::lock_guard<std::recursive_mutex>;

// The process-wide lock that serialises plug-in construction. Created on first use.
RecursiveLock& CreationLock();
} // namespace os
