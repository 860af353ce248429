#pragma once

namespace simd
{
// Which vector kernels run. Every kernel family (resampler, vector math, saturator) has one per
// path and picks it through these functions, so a test can pin all of them at once.
enum class SimdPath
{
  Baseline, // the build's baseline vectors (SSE2 where the build has it, else scalar)
  Avx2,     // 256-bit vectors with fused multiply-add, chosen at run time
  Avx512,   // 512-bit vectors (AVX-512F), chosen at run time
};

bool simdPathSupported(SimdPath path);

// The path new kernels use: the widest one the processor supports, unless a test pins one.
SimdPath defaultSimdPath();
void pinSimdPath(SimdPath path);
void unpinSimdPath();
} // namespace simd
