/*
 * Hands out the shared two-lane kernel compiled for the baseline build.
 */
#include "platform/simd/BiquadPairKernel.h"

namespace simd::baseline
{
BiquadPairFn BiquadPair() { return RunBiquadPair; }
} // namespace simd::baseline
