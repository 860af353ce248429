#pragma once

#include "platform/simd/SimdPath.h"

namespace simd
{
// One direct-form-I section: coefficients, then state.
struct BiquadLane
{
  double b0, b1, b2, a1, a2;
  double x1, x2, y1, y2;
};

// Two channels, each through two sections in turn, one channel per vector lane:
//   v = first.Step(v + 1e-25); v = second.Step(v + 1e-25)
// with Step: t = b1 * x1 + b0 * x; t = t + b2 * x2; t = t - a1 * y1; t = t - a2 * y2; y = t + 1e-25.
// Every lane does these double operations in this order with no fused multiply-add, so each
// channel comes out bit for bit as the one-channel scalar code gives it. a[i] and b[i] are
// replaced by the outputs; sections [0], [1] belong to a, [2], [3] to b.
using BiquadPairFn = void (*)(BiquadLane (&s)[4], double* a, double* b, int n);

BiquadPairFn biquadPairKernel(SimdPath path = defaultSimdPath());

namespace baseline
{
BiquadPairFn BiquadPair();
}
namespace avx2
{
BiquadPairFn BiquadPair();
}
} // namespace simd
