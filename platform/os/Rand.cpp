/*
 * Steps a per-thread state by multiply-add and returns its bits 16..30.
 */
#include "platform/os/Rand.h"

namespace os
{
namespace
{
thread_local uint32_t tState = 1;
}

void Srand(uint32_t seed) { tState = seed; }

int Rand()
{
  tState = tState * 214013u + 2531011u;
  return static_cast<int>((tState >> 16) & 0x7fff);
}
} // namespace os
