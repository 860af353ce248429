#pragma once
#include <chrono>
#include <cstdlib>

namespace testsupport
{
// Sanitizer builds run several times slower, and an emulator (the 32-bit tests through qemu-user)
// translates every instruction: there a latency is printed rather than bounded, and what it leads
// to is still checked.
inline bool BoundsLatency()
{
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
  return false;
#else
  return std::getenv("OMB_TEST_EMULATOR") == nullptr;
#endif
}

// How long a test waits for something that must happen within bound: the bound itself where
// latencies are bounded, else long enough for a slow build.
inline std::chrono::milliseconds LatencyDeadline(std::chrono::milliseconds bound)
{
  return BoundsLatency() ? bound : std::chrono::milliseconds(10000);
}
} // namespace testsupport
