/*
 * Sends sin, cos and exp of arrays to the requested path's kernels, or to baseline where that path
 * is unsupported or the build is not x86-64. For sin and cos, each finite argument beyond
 * kTrigLimit in magnitude takes the C library's result instead.
 */
#include "platform/simd/VectorMath.h"

#include <cmath>

#include "platform/simd/VectorMathKernels.h"

namespace simd
{
namespace
{
ArrayKernels KernelsFor(SimdPath path)
{
#if defined(__x86_64__)
  if (path == SimdPath::Avx512 && simdPathSupported(path))
    return avx512::Kernels();
  if (path == SimdPath::Avx2 && simdPathSupported(path))
    return avx2::Kernels();
#endif
  (void)path;
  return baseline::Kernels();
}

// Through a chunk buffer, so x and y may share storage: large finite arguments again through the C
// library.
void TrigArray(ArrayFn kernel, double (*libm)(double), const double* x, double* y, int n)
{
  constexpr int kChunk = 64;
  double buf[kChunk];
  for (int i = 0; i < n; i += kChunk)
  {
    // Chunk length: for n = 150 the chunks hold 64, 64 and 22 values.
    const int m = n - i < kChunk ? n - i : kChunk;
    kernel(x + i, buf, m);
    for (int j = 0; j < m; ++j)
    {
      // The argument is read from x after the kernel has filled buf, so in-place calls still test
      // each original value.
      const double v = x[i + j];
      y[i + j] = std::fabs(v) > kTrigLimit && std::isfinite(v) ? libm(v) : buf[j];
    }
  }
}

double LibSin(double v) { return std::sin(v); }
double LibCos(double v) { return std::cos(v); }
} // namespace

void Sin(const double* x, double* y, int n, SimdPath path) { TrigArray(KernelsFor(path).sin, LibSin, x, y, n); }

void Cos(const double* x, double* y, int n, SimdPath path) { TrigArray(KernelsFor(path).cos, LibCos, x, y, n); }

void Exp(const double* x, double* y, int n, SimdPath path) { KernelsFor(path).exp(x, y, n); }
} // namespace simd
