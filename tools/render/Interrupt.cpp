#include "tools/render/Interrupt.h"

#include <csignal>

namespace render
{
namespace
{
std::atomic<bool> gInterrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

extern "C" void OnSignal(int) { gInterrupted.store(true); }
} // namespace

const std::atomic<bool>& InterruptFlag() { return gInterrupted; }

void CatchInterrupts()
{
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
}
} // namespace render
