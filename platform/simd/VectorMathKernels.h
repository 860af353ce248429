#pragma once
// The array kernels of each instruction set (VectorMathBaseline.cpp, VectorMathAvx2.cpp,
// VectorMathAvx512.cpp); VectorMath.cpp picks among them.

namespace simd
{
// Where the sin and cos kernels' argument reduction stops being exact (k times a part of pi/2
// exact for |k| < 2^20, with a margin); beyond it the C library answers.
constexpr double kTrigLimit = 1e5;

using ArrayFn = void (*)(const double* x, double* y, int n);

struct ArrayKernels
{
  ArrayFn sin;
  ArrayFn cos;
  ArrayFn exp;
};

namespace baseline
{
ArrayKernels Kernels();
}
namespace avx2
{
ArrayKernels Kernels();
}
namespace avx512
{
ArrayKernels Kernels();
}
} // namespace simd
