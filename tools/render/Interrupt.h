#pragma once

#include <atomic>

namespace render
{
// Catches the interrupt and terminate signals, so a render can stop between blocks and remove
// its temporary file. The flag it raises:
const std::atomic<bool>& InterruptFlag();
void CatchInterrupts();
} // namespace render
