#pragma once

#include "platform/simd/SimdPath.h"

namespace r8b
{
// out[i] = sum over s < pairs of c[s] * (x[i + pairs - 1 - s] + x[i + pairs + s]), for i < n:
// a symmetric FIR over the window x[i .. i + 2 pairs - 1]. Within one kernel every output is
// summed in the same order whatever its position in the block, so results do not depend on how a
// stream is split into blocks. The AVX2 kernel fuses multiply and add, so its samples differ from
// the baseline's in the last bits (the AVX-512 kernel's likewise).
using SymmetricFirFn = void (*)(const double* x, const double* c, int pairs, double* out, int n);

using simd::defaultSimdPath;
using simd::pinSimdPath;
using simd::SimdPath;
using simd::simdPathSupported;
using simd::unpinSimdPath;

SymmetricFirFn symmetricFir(SimdPath path);
} // namespace r8b
