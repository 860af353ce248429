#pragma once

#include <atomic>

namespace render
{
// Catches SIGINT, SIGTERM, SIGHUP and SIGQUIT, so a render can stop, commit nothing and remove
// its temporary file; blocking calls they interrupt fail at once. SIGXFSZ is ignored, so a write
// beyond the file size limit is an error that is told. The flag they raise:
const std::atomic<bool>& InterruptFlag();
// The first signal that arrived, 0 before one did.
int InterruptSignal();
bool CatchInterrupts();
} // namespace render
