/*
 * Builds the baseline array kernels where the build has SSE2: each entry runs SinV, CosV or ExpV
 * through MapArray, two lanes at a time.
 */
#include "platform/simd/VectorKernels.h"
#include "platform/simd/VectorMathKernels.h"

#if defined(__SSE2__)
namespace simd::baseline
{
ArrayKernels Kernels()
{
  // Entry order matches ArrayKernels: sin, cos, exp.
  return {
    [](const double* x, double* y, int n) { MapArray<Sse2Ops>(x, y, n, [](auto v) { return SinV<Sse2Ops>(v); }); },
    [](const double* x, double* y, int n) { MapArray<Sse2Ops>(x, y, n, [](auto v) { return CosV<Sse2Ops>(v); }); },
    [](const double* x, double* y, int n) { MapArray<Sse2Ops>(x, y, n, [](auto v) { return ExpV<Sse2Ops>(v); }); },
  };
}
} // namespace simd::baseline
#endif
