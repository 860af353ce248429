/*
 * Chooses the kernel path: processor support for each wide path is probed once and cached, and a
 * process-wide pin set by pinSimdPath overrides the widest supported path until unpinSimdPath
 * clears it.
 */
#include "platform/simd/SimdPath.h"

#include <atomic>

namespace simd
{
namespace
{
// -1 means nothing is pinned; otherwise it holds the integer value of a SimdPath.
std::atomic<int> gPinned{-1};

#if defined(__x86_64__)
bool CpuHas(SimdPath path)
{
  __builtin_cpu_init();
  if (path == SimdPath::Avx2)
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
  // Any path other than Avx2 is tested as Avx512, which needs AVX2 and FMA as well as AVX-512F.
  return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
}
#endif
} // namespace

bool simdPathSupported(SimdPath path)
{
  if (path == SimdPath::Baseline)
    return true;
  // The wide kernels are built for x86-64 only; a 32-bit build runs the baseline.
#if defined(__x86_64__)
  static const bool avx2 = CpuHas(SimdPath::Avx2);
  // Each probe runs once, on the first call, as function-local statics.
  static const bool avx512 = CpuHas(SimdPath::Avx512);
  return path == SimdPath::Avx2 ? avx2 : avx512;
#else
  return false;
#endif
}

SimdPath defaultSimdPath()
{
  const int pinned = gPinned.load(std::memory_order_relaxed);
  // A pinned path is returned without a support check; KernelsFor then falls back to the baseline
  // kernels.
  if (pinned >= 0)
    return static_cast<SimdPath>(pinned);
  if (simdPathSupported(SimdPath::Avx512))
    return SimdPath::Avx512;
  return simdPathSupported(SimdPath::Avx2) ? SimdPath::Avx2 : SimdPath::Baseline;
}

void pinSimdPath(SimdPath path) { gPinned.store(static_cast<int>(path), std::memory_order_relaxed); }

void unpinSimdPath() { gPinned.store(-1, std::memory_order_relaxed); }
} // namespace simd
