#include "platform/r8b/SymmetricFir.h"

#include <atomic>
#include <cmath>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace r8b
{
namespace
{
// Every output summed tap by tap from zero, in the same order in every kernel below.
inline void symmetricFirScalar(const double* x, const double* c, int pairs, double* out, int i, int n)
{
  for (; i < n; ++i)
  {
    double sum = 0.0;
    const double* lo = x + i + pairs - 1;
    const double* hi = x + i + pairs;
    for (int s = 0; s < pairs; ++s)
      sum += c[s] * (lo[-s] + hi[s]);
    out[i] = sum;
  }
}

#if defined(__SSE2__)
// SSE2 (always there on x86-64; on i386 only when the build enables it): blocks of 16 outputs, eight accumulators in registers to hide the adder's latency.
void symmetricFirBaseline(const double* x, const double* c, int pairs, double* out, int n)
{
  constexpr int acc = 8;
  constexpr int block = 2 * acc;
  int i = 0;
  for (; i + block <= n; i += block)
  {
    __m128d sum[acc];
#pragma GCC unroll 16
    for (int a = 0; a < acc; ++a)
      sum[a] = _mm_setzero_pd();
    const double* lo = x + i + pairs - 1;
    const double* hi = x + i + pairs;
    for (int s = 0; s < pairs; ++s)
    {
      const __m128d cs = _mm_set1_pd(c[s]);
#pragma GCC unroll 16
      for (int a = 0; a < acc; ++a)
        sum[a] = _mm_add_pd(sum[a], _mm_mul_pd(cs, _mm_add_pd(_mm_loadu_pd(lo - s + 2 * a),
                                                               _mm_loadu_pd(hi + s + 2 * a))));
    }
#pragma GCC unroll 16
    for (int a = 0; a < acc; ++a)
      _mm_storeu_pd(out + i + 2 * a, sum[a]);
  }
  symmetricFirScalar(x, c, pairs, out, i, n);
}
#else
void symmetricFirBaseline(const double* x, const double* c, int pairs, double* out, int n)
{
  symmetricFirScalar(x, c, pairs, out, 0, n);
}
#endif

#if defined(__x86_64__) || defined(__i386__)
// Fused multiply-add throughout, the single outputs at the end of a block included, so that this
// path too gives the same samples whatever the block split.
__attribute__((target("avx2,fma"))) void symmetricFirAvx2(const double* x, const double* c, int pairs, double* out,
                                                          int n)
{
  constexpr int acc = 8;
  constexpr int block = 4 * acc;
  int i = 0;
  for (; i + block <= n; i += block)
  {
    __m256d sum[acc];
#pragma GCC unroll 16
    for (int a = 0; a < acc; ++a)
      sum[a] = _mm256_setzero_pd();
    const double* lo = x + i + pairs - 1;
    const double* hi = x + i + pairs;
    for (int s = 0; s < pairs; ++s)
    {
      const __m256d cs = _mm256_broadcast_sd(c + s);
#pragma GCC unroll 16
      for (int a = 0; a < acc; ++a)
        sum[a] = _mm256_fmadd_pd(cs, _mm256_add_pd(_mm256_loadu_pd(lo - s + 4 * a), _mm256_loadu_pd(hi + s + 4 * a)),
                                 sum[a]);
    }
#pragma GCC unroll 16
    for (int a = 0; a < acc; ++a)
      _mm256_storeu_pd(out + i + 4 * a, sum[a]);
  }
  for (; i < n; ++i)
  {
    double sum = 0.0;
    const double* lo = x + i + pairs - 1;
    const double* hi = x + i + pairs;
    for (int s = 0; s < pairs; ++s)
      sum = std::fma(c[s], lo[-s] + hi[s], sum);
    out[i] = sum;
  }
}

bool cpuHasAvx2()
{
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2");
}
#endif

std::atomic<int> gPinned{-1};
} // namespace

bool simdPathSupported(SimdPath path)
{
  if (path == SimdPath::Baseline)
    return true;
#if defined(__x86_64__) || defined(__i386__)
  static const bool avx2 = cpuHasAvx2();
  return avx2;
#else
  return false;
#endif
}

SymmetricFirFn symmetricFir(SimdPath path)
{
#if defined(__x86_64__) || defined(__i386__)
  if (path == SimdPath::Avx2 && simdPathSupported(path))
    return symmetricFirAvx2;
#endif
  (void)path;
  return symmetricFirBaseline;
}

SimdPath defaultSimdPath()
{
  const int pinned = gPinned.load(std::memory_order_relaxed);
  if (pinned >= 0)
    return static_cast<SimdPath>(pinned);
  return simdPathSupported(SimdPath::Avx2) ? SimdPath::Avx2 : SimdPath::Baseline;
}

void pinSimdPath(SimdPath path) { gPinned.store(static_cast<int>(path), std::memory_order_relaxed); }

void unpinSimdPath() { gPinned.store(-1, std::memory_order_relaxed); }
} // namespace r8b
