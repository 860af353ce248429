#pragma once
#include <chrono>

namespace testsupport
{
// How long a test waits for something that must happen before it calls it a hang. Latencies
// themselves are printed, never bounded: a machine loaded by other builds, a sanitizer or the
// 32-bit emulator stretches them many times, and what they lead to is checked instead.
inline constexpr std::chrono::milliseconds kHangDeadline{10000};
} // namespace testsupport
