/*
 * Builds the AVX2 array kernels: each entry runs SinV, CosV or ExpV through MapArray, four lanes
 * at a time.
 */
#include "platform/simd/VectorKernels.h"
#include "platform/simd/VectorMathKernels.h"

#if defined(__x86_64__)
namespace simd::avx2
{
ArrayKernels Kernels()
{
  // Entry order matches ArrayKernels: sin, cos, exp.
  return {
    [](const double* x, double* y, int n) { MapArray<Avx2Ops>(x, y, n, [](auto v) { return SinV<Avx2Ops>(v); }); },
    [](const double* x, double* y, int n) { MapArray<Avx2Ops>(x, y, n, [](auto v) { return CosV<Avx2Ops>(v); }); },
    [](const double* x, double* y, int n) { MapArray<Avx2Ops>(x, y, n, [](auto v) { return ExpV<Avx2Ops>(v); }); },
  };
}
} // namespace simd::avx2
#endif
