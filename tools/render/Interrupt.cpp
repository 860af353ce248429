/*
 * Records the first stop signal and raises a flag, from a handler that os::CatchStopSignals
 * installs, for a running render to poll.
 */
#include "tools/render/Interrupt.h"

#include "platform/os/StopSignals.h"

namespace render
{
namespace
{
std::atomic<bool> gInterrupted{false};
std::atomic<int> gSignal{0};
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free,
              "set from a signal handler");

extern "C" void OnSignal(int signal)
{
  int none = 0;
  // Replaces only a zero, so a later signal never overwrites the first one.
  gSignal.compare_exchange_strong(none, signal);
  gInterrupted.store(true);
}
} // namespace

const std::atomic<bool>& InterruptFlag() { return gInterrupted; }

int InterruptSignal() { return gSignal.load(); }

bool CatchInterrupts() { return os::CatchStopSignals(OnSignal); }
} // namespace render
