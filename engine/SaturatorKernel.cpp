/*
 * Picks the saturator kernels: AVX-512 or AVX2 on x86-64 when requested and supported, otherwise
 * the baseline set.
 */
#include "engine/SaturatorKernel.h"

SaturatorKernels saturatorKernels(simd::SimdPath path)
{
#if defined(__x86_64__)
  if (path == simd::SimdPath::Avx512 && simd::simdPathSupported(path))
    return saturator_avx512::Kernels();
  if (path == simd::SimdPath::Avx2 && simd::simdPathSupported(path))
    return saturator_avx2::Kernels();
#endif
  (void)path;
  return saturator_baseline::Kernels();
}
