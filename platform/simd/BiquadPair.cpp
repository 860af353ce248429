#include "platform/simd/BiquadPair.h"

namespace simd
{
BiquadPairFn biquadPairKernel(SimdPath path)
{
#if defined(__x86_64__)
  // Two lanes fill no wider vector: the AVX-512 path takes the AVX2 kernel.
  if (path != SimdPath::Baseline && simdPathSupported(SimdPath::Avx2))
    return avx2::BiquadPair();
#endif
  (void)path;
  return baseline::BiquadPair();
}
} // namespace simd
