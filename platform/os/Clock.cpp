/*
 * Passes on clock() cut to its low 32 bits, so it wraps.
 */
#include "platform/os/Clock.h"
#include <ctime>

namespace os
{
uint32_t ProcessClock() { return static_cast<uint32_t>(std::clock()); }
} // namespace os
