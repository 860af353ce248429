#pragma once
// The saturator kernels for one operation set of platform/simd/VectorOps.h; included only by the
// SaturatorKernel<set>.cpp sources, each compiled for its instruction set.
#include <numbers>

#include "engine/EngineTypes.h"
#include "engine/SaturatorKernel.h"
#include "platform/simd/VectorKernels.h"

namespace
{
// max first, then min: a NaN passes through.
template <class O>
typename O::V ClampUnit(typename O::V v)
{
  return O::Min(O::Set(1.0), O::Max(O::Set(-1.0), v));
}

template <class O>
typename O::V ZeroIfNaN(typename O::V v)
{
  return O::ZeroUnless(O::Ordered(v), v);
}

// One stage's distortion part. The offset keeps the even quotients away from 0/0 at x = 0.
template <class O, int Mode>
[[gnu::always_inline]] inline typename O::V Transfer(typename O::V x, typename O::V even, typename O::V odd, double crispOddScale)
{
  using V = typename O::V;
  if constexpr (Mode == kSatClean)
  {
    const V x2 = O::Mul(x, x);
    return O::Add(O::Mul(O::Mul(x2, x), odd), O::Mul(x2, even));
  }
  else if constexpr (Mode == kSatWarm)
  {
    const V xo = O::Add(x, O::Set(1e-7));
    // Even part sin x / sin 2x - 1/2: by the double-angle formula sin 2x = 2 sin x cos x the
    // quotient is 1 / (2 cos x). Odd part sin(pi/2 x) / sin(pi/2) - x, where sin(pi/2) is 1.
    const V c = simd::CosV<O>(xo);
    const V e = O::Mul(O::Sub(O::Div(O::Set(1.0), O::Add(c, c)), O::Set(0.5)), even);
    const V s = simd::SinV<O>(O::Mul(O::Mul(xo, O::Set(std::numbers::pi)), O::Set(0.5)));
    return O::Add(O::Mul(O::Sub(s, xo), odd), e);
  }
  else if constexpr (Mode == kSatCrisp)
  {
    const V xo = O::Add(x, O::Set(1e-7));
    // a = 2 / (exp(-2z) + 1) - 1 = tanh z with z = pi/2 x. Even part tanh z / tanh 2z - 1/2: by
    // the double-argument formula tanh 2z = 2 tanh z / (1 + tanh^2 z) the quotient is
    // (1 + a^2) / 2, so the part is a^2 / 2. Odd part a / tanh(pi/2) - x.
    const V ex = simd::ExpV<O>(O::Mul(xo, O::Set(-std::numbers::pi)));
    const V a = O::Sub(O::Div(O::Set(2.0), O::Add(ex, O::Set(1.0))), O::Set(1.0));
    const V e = O::Mul(O::Mul(O::Mul(a, a), O::Set(0.5)), even);
    return O::Add(O::Mul(O::Sub(O::Mul(a, O::Set(crispOddScale)), xo), odd), e);
  }
  else
  {
    (void)x, (void)even, (void)odd, (void)crispOddScale;
    return O::Set(0.0);
  }
}

// f(in, even, odd, out) over groups of U vectors; the last partial group through zero-padded copies.
template <class O, int U, class F>
void ForBlock(const SaturatorKernelArgs& a, F f)
{
  constexpr int G = U * O::kLanes;
  int i = 0;
  for (; i + G <= a.n; i += G)
    f(a.in + i, a.even + i, a.odd + i, a.out + i);
  if (i == a.n)
    return;
  double x[G] = {}, e[G] = {}, o[G] = {}, y[G];
  for (int j = 0; i + j < a.n; ++j)
  {
    x[j] = a.in[i + j];
    e[j] = a.even[i + j];
    o[j] = a.odd[i + j];
  }
  f(x, e, o, y);
  for (int j = 0; i + j < a.n; ++j)
    a.out[i + j] = y[j];
}

template <class O, int Mode>
void StagesOf(const SaturatorKernelArgs& a)
{
  using V = typename O::V;
  // Each sample's stages are one long chain of dependent steps: several vectors go through them
  // side by side so the processor has independent work while one waits.
  constexpr int U = 4;
  constexpr int L = O::kLanes;
  const int stages = a.stages < 1 ? 1 : (a.stages > 5 ? 5 : a.stages);
  ForBlock<O, U>(a, [&](const double* in, const double* ev, const double* od, double* out) {
    V g[U], y[U], even[U], odd[U];
#pragma GCC unroll 4
    for (int u = 0; u < U; ++u)
    {
      g[u] = ClampUnit<O>(O::Load(in + u * L));
      even[u] = O::Load(ev + u * L);
      odd[u] = O::Load(od + u * L);
      y[u] = ZeroIfNaN<O>(Transfer<O, Mode>(ClampUnit<O>(O::Add(g[u], O::Set(0.0))), even[u], odd[u], a.crispOddScale));
    }
    for (int s = 2; s <= stages; ++s)
#pragma GCC unroll 4
      for (int u = 0; u < U; ++u)
        y[u] = ZeroIfNaN<O>(Transfer<O, Mode>(ClampUnit<O>(O::Add(y[u], g[u])), even[u], odd[u], a.crispOddScale));
#pragma GCC unroll 4
    for (int u = 0; u < U; ++u)
      O::Store(out + u * L, y[u]);
  });
}

template <class O>
void Classic(const SaturatorKernelArgs& a)
{
  ForBlock<O, 1>(a, [&](const double* in, const double*, const double*, double* out) {
    // min first: a NaN input becomes 1.
    const auto c = O::Max(O::Min(O::Load(in), O::Set(1.0)), O::Set(-1.0));
    O::Store(out, ClampUnit<O>(O::Div(simd::SinV<O>(O::Mul(O::Set(a.classicK), c)), O::Set(a.classicSinK))));
  });
}

template <class O>
void Stages(const SaturatorKernelArgs& a)
{
  switch (a.mode)
  {
  case kSatClean: return StagesOf<O, kSatClean>(a);
  case kSatWarm: return StagesOf<O, kSatWarm>(a);
  case kSatCrisp: return StagesOf<O, kSatCrisp>(a);
  case kSatClassic: return Classic<O>(a);
  default: return StagesOf<O, -1>(a);
  }
}

template <class O, int Mode>
void TransferOf(const SaturatorKernelArgs& a)
{
  ForBlock<O, 1>(a, [&](const double* in, const double* even, const double* odd, double* out) {
    O::Store(out, Transfer<O, Mode>(O::Load(in), O::Load(even), O::Load(odd), a.crispOddScale));
  });
}

template <class O>
void TransferAll(const SaturatorKernelArgs& a)
{
  switch (a.mode)
  {
  case kSatClean: return TransferOf<O, kSatClean>(a);
  case kSatWarm: return TransferOf<O, kSatWarm>(a);
  case kSatCrisp: return TransferOf<O, kSatCrisp>(a);
  default: return TransferOf<O, -1>(a);
  }
}

template <class O>
SaturatorKernels KernelsOf()
{
  return {Stages<O>, TransferAll<O>};
}
} // namespace
