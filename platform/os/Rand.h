#pragma once
#include <cstdint>

// The Windows runtime's linear congruential generator: values 0..32767, state per thread,
// a thread that never seeded starts as if seeded with 1.
namespace os
{
constexpr int kRandMax = 32767;
void Srand(uint32_t seed);
int Rand();
} // namespace os
