#pragma once

#include "platform/simd/SimdPath.h"

// The saturator's memoryless part over a block: for each sample, the stage chain (or the classic
// sine shaper) with that sample's amounts. Kernels for each instruction set, picked at run time.
struct SaturatorKernelArgs
{
  const double* in = nullptr;
  const double* even = nullptr; // per sample, fractions 0..1
  const double* odd = nullptr;
  double* out = nullptr;
  int n = 0;
  int mode = 0;
  int stages = 1;
  double classicK = 0.0;    // classic: out = clamp(sin(K clamp(in)) / sinK)
  double classicSinK = 1.0;
  double crispOddScale = 1.0; // 1 / tanh(pi/2)
};

struct SaturatorKernels
{
  // out = the stage chain of in, before the harmonic filter (classic: the whole shaper).
  void (*stages)(const SaturatorKernelArgs& a);
  // out = one stage's distortion part of in, unclamped.
  void (*transfer)(const SaturatorKernelArgs& a);
};

SaturatorKernels saturatorKernels(simd::SimdPath path);

namespace saturator_baseline
{
SaturatorKernels Kernels();
}
namespace saturator_avx2
{
SaturatorKernels Kernels();
}
namespace saturator_avx512
{
SaturatorKernels Kernels();
}
