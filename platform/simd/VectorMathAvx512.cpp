/*
 * Builds the AVX-512 array kernels, compiled for x86-64 only: each entry runs SinV, CosV or ExpV
 * through MapArray, eight lanes at a time.
 */
#include "platform/simd/VectorKernels.h"
#include "platform/simd/VectorMathKernels.h"

#if defined(__x86_64__)
namespace simd::avx512
{
ArrayKernels Kernels()
{
  // Entry order matches ArrayKernels: sin, cos, exp.
  return {
    [](const double* x, double* y, int n) { MapArray<Avx512Ops>(x, y, n, [](auto v) { return SinV<Avx512Ops>(v); }); },
    [](const double* x, double* y, int n) { MapArray<Avx512Ops>(x, y, n, [](auto v) { return CosV<Avx512Ops>(v); }); },
    [](const double* x, double* y, int n) { MapArray<Avx512Ops>(x, y, n, [](auto v) { return ExpV<Avx512Ops>(v); }); },
  };
}
} // namespace simd::avx512
#endif
