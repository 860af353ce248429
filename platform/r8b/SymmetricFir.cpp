#include "platform/r8b/SymmetricFir.h"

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

#if defined(__x86_64__)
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

// The AVX2 kernel's order and fused steps over eight lanes.
__attribute__((target("avx512f,avx2,fma"))) void symmetricFirAvx512(const double* x, const double* c, int pairs,
                                                                   double* out, int n)
{
  constexpr int acc = 8;
  constexpr int block = 8 * acc;
  int i = 0;
  for (; i + block <= n; i += block)
  {
    __m512d sum[acc];
#pragma GCC unroll 16
    for (int a = 0; a < acc; ++a)
      sum[a] = _mm512_setzero_pd();
    const double* lo = x + i + pairs - 1;
    const double* hi = x + i + pairs;
    for (int s = 0; s < pairs; ++s)
    {
      const __m512d cs = _mm512_set1_pd(c[s]);
#pragma GCC unroll 16
      for (int a = 0; a < acc; ++a)
        sum[a] = _mm512_fmadd_pd(cs, _mm512_add_pd(_mm512_loadu_pd(lo - s + 8 * a), _mm512_loadu_pd(hi + s + 8 * a)),
                                 sum[a]);
    }
#pragma GCC unroll 16
    for (int a = 0; a < acc; ++a)
      _mm512_storeu_pd(out + i + 8 * a, sum[a]);
  }
  // The rest through the AVX2 kernel: the same fused sums, so block splits still agree.
  if (i < n)
    symmetricFirAvx2(x + i, c, pairs, out + i, n - i);
}
#endif
} // namespace

SymmetricFirFn symmetricFir(SimdPath path)
{
#if defined(__x86_64__)
  if (path == SimdPath::Avx512 && simdPathSupported(path))
    return symmetricFirAvx512;
#endif
#if defined(__x86_64__)
  if (path == SimdPath::Avx2 && simdPathSupported(path))
    return symmetricFirAvx2;
#endif
  (void)path;
  return symmetricFirBaseline;
}
} // namespace r8b
