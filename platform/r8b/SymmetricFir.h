#pragma once

namespace r8b
{
// out[i] = sum over s < pairs of c[s] * (x[i + pairs - 1 - s] + x[i + pairs + s]), for i < n:
// a symmetric FIR over the window x[i .. i + 2 pairs - 1]. Within one kernel every output is
// summed in the same order whatever its position in the block, so results do not depend on how a
// stream is split into blocks. The AVX2 kernel fuses multiply and add, so its samples differ from
// the baseline's in the last bits.
using SymmetricFirFn = void (*)(const double* x, const double* c, int pairs, double* out, int n);

enum class SimdPath
{
  Baseline, // the build's baseline vectors (SSE2 where the build has it, else scalar)
  Avx2,     // 256-bit vectors, chosen at run time where the processor has them
};

SymmetricFirFn symmetricFir(SimdPath path);
bool simdPathSupported(SimdPath path);

// The path new resamplers use: the widest one the processor supports, unless a test pins one.
SimdPath defaultSimdPath();
void pinSimdPath(SimdPath path);
void unpinSimdPath();
} // namespace r8b
