#include "platform/r8b/SymmetricFir.h"

#include <atomic>

namespace r8b
{
namespace
{
typedef double V2 __attribute__((vector_size(16)));
typedef double V4 __attribute__((vector_size(32)));

// Vectors go by reference only: passing 256-bit vectors by value outside AVX code changes the ABI.
template <typename V>
inline __attribute__((always_inline)) void load(V& v, const double* p)
{
  __builtin_memcpy(&v, p, sizeof v);
}

// Blocks of Lanes * Acc outputs with the accumulators in registers; the products are added
// without fused multiply-add so that every path rounds alike.
template <typename V, int Acc>
inline __attribute__((always_inline)) void symmetricFirBody(const double* x, const double* c, int pairs,
                                                            double* out, int n)
{
  constexpr int lanes = sizeof(V) / sizeof(double);
  constexpr int block = lanes * Acc;
  int i = 0;
  for (; i + block <= n; i += block)
  {
    V acc[Acc] = {};
    const double* lo = x + i + pairs - 1;
    const double* hi = x + i + pairs;
    for (int s = 0; s < pairs; ++s)
    {
      const double cs = c[s];
      for (int a = 0; a < Acc; ++a)
      {
        V x0;
        V x1;
        load(x0, lo - s + a * lanes);
        load(x1, hi + s + a * lanes);
        acc[a] += cs * (x0 + x1);
      }
    }
    for (int a = 0; a < Acc; ++a)
      __builtin_memcpy(out + i + a * lanes, &acc[a], sizeof acc[a]);
  }
  for (; i < n; ++i)
  {
    double acc = 0.0;
    const double* lo = x + i + pairs - 1;
    const double* hi = x + i + pairs;
    for (int s = 0; s < pairs; ++s)
      acc += c[s] * (lo[-s] + hi[s]);
    out[i] = acc;
  }
}

void symmetricFirBaseline(const double* x, const double* c, int pairs, double* out, int n)
{
  symmetricFirBody<V2, 8>(x, c, pairs, out, n);
}

#if defined(__x86_64__) || defined(__i386__)
__attribute__((target("avx2"))) void symmetricFirAvx2(const double* x, const double* c, int pairs, double* out,
                                                      int n)
{
  symmetricFirBody<V4, 8>(x, c, pairs, out, n);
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
