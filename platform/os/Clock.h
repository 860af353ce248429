#pragma once
#include <cstdint>

namespace os
{
// Processor time of the process in clock ticks, as the C runtime's clock() reports it.
uint32_t ProcessClock();
} // namespace os
