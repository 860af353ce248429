#pragma once

#include "platform/simd/SimdPath.h"

namespace simd
{
// y[i] = sin, cos or exp of x[i] for i < n, through the kernels of a path (x and y may be the same
// array). Relative error below 1e-14 wherever the result is a normal number; arguments of sin
// and cos beyond 1e5 in magnitude go to the C library.
void Sin(const double* x, double* y, int n, SimdPath path = defaultSimdPath());
void Cos(const double* x, double* y, int n, SimdPath path = defaultSimdPath());
void Exp(const double* x, double* y, int n, SimdPath path = defaultSimdPath());
} // namespace simd
