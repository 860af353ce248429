#pragma once
// sin, cos and exp of whole vectors, for any of the operation sets in VectorOps.h. Relative error
// a few units in the last place (well under 1e-14) for |x| <= kTrigLimit (sin, cos) and for every
// exp result that is a normal number.
#include "platform/simd/VectorMathKernels.h"
#include "platform/simd/VectorOps.h"

namespace simd
{
namespace
{
// sin (quadrantShift 0) or cos (quadrantShift 1) of x.
template <class O>
[[gnu::always_inline]] inline typename O::V SinCos(typename O::V x, double quadrantShift)
{
  using V = typename O::V;
  // x = k pi/2 + r with |r| <= pi/4 (a little more where x pi/2 rounds up to a half). pi/2 is
  // split into three 33-bit parts and a 53-bit tail: k times each part is exact for |k| < 2^20,
  // and near a multiple of pi/2 each subtraction cancels exactly (the operands are within a
  // factor 2), so r keeps its relative accuracy there as well.
  const V magic = O::Set(kRoundMagic);
  const V t = O::MulAdd(x, O::Set(0.63661977236758134308), magic);
  const V k = O::Sub(t, magic);
  V r = O::NegMulAdd(k, O::Set(1.57079632673412561417e+00), x);
  r = O::NegMulAdd(k, O::Set(6.07710050630396597660e-11), r);
  r = O::NegMulAdd(k, O::Set(2.02226624871116645580e-21), r);
  r = O::NegMulAdd(k, O::Set(8.47842766036889956997e-32), r);

  // Minimax polynomials of sin and cos on [-pi/4, pi/4] in z = r^2.
  const V z = O::Mul(r, r);
  V ps = O::Set(1.58962301576546568060e-10);
  ps = O::MulAdd(ps, z, O::Set(-2.50507477628578072866e-8));
  ps = O::MulAdd(ps, z, O::Set(2.75573136213857245213e-6));
  ps = O::MulAdd(ps, z, O::Set(-1.98412698295895385996e-4));
  ps = O::MulAdd(ps, z, O::Set(8.33333333332211858878e-3));
  ps = O::MulAdd(ps, z, O::Set(-1.66666666666666307295e-1));
  const V s = O::MulAdd(O::Mul(r, z), ps, r);
  V pc = O::Set(-1.13585365213876817300e-11);
  pc = O::MulAdd(pc, z, O::Set(2.08757008419747316778e-9));
  pc = O::MulAdd(pc, z, O::Set(-2.75573141792967388112e-7));
  pc = O::MulAdd(pc, z, O::Set(2.48015872888517045348e-5));
  pc = O::MulAdd(pc, z, O::Set(-1.38888888888730564116e-3));
  pc = O::MulAdd(pc, z, O::Set(4.16666666666665929218e-2));
  const V c = O::MulAdd(O::Mul(z, z), pc, O::NegMulAdd(O::Set(0.5), z, O::Set(1.0)));

  // cos x = sin(x + pi/2): one quadrant on. Quadrant q of x + shift gives sin r, cos r, -sin r,
  // -cos r; adding to t is exact (its unit in the last place is 1).
  const V q = O::Add(t, O::Set(quadrantShift));
  return O::Xor(O::Select(O::OddLanes(q), c, s), O::Bit1AsSign(q));
}

// Near 0 the Taylor series need no argument reduction: for |x| <= 1.1 the first cos term left out,
// x^20 / 20!, is below 6e-18 of cos x (>= 0.45 there); for |x| <= 1.6 the first sin term left
// out, x^23 / 23!, is below 2e-18 of sin x. The saturator's arguments all lie there; a vector with
// any lane beyond goes through the reduction as well.
constexpr double kCosSeriesLimit = 1.1;
constexpr double kSinSeriesLimit = 1.6;

template <class O>
[[gnu::always_inline]] inline typename O::V CosSeries(typename O::V x)
{
  using V = typename O::V;
  constexpr double kInvFactorial[] = {1.0 / 6402373705728000.0, -1.0 / 20922789888000.0, 1.0 / 87178291200.0,
                                      -1.0 / 479001600.0,       1.0 / 3628800.0,        -1.0 / 40320.0,
                                      1.0 / 720.0,              -1.0 / 24.0,            0.5};
  const V z = O::Mul(x, x);
  V p = O::Set(kInvFactorial[0]);
  for (int i = 1; i < 9; ++i)
    p = O::MulAdd(p, z, O::Set(kInvFactorial[i]));
  return O::NegMulAdd(p, z, O::Set(1.0));
}

template <class O>
[[gnu::always_inline]] inline typename O::V SinSeries(typename O::V x)
{
  using V = typename O::V;
  constexpr double kInvFactorial[] = {-1.0 / 51090942171709440000.0, 1.0 / 121645100408832000.0,
                                      -1.0 / 355687428096000.0,      1.0 / 1307674368000.0,
                                      -1.0 / 6227020800.0,           1.0 / 39916800.0,
                                      -1.0 / 362880.0,               1.0 / 5040.0,
                                      -1.0 / 120.0,                  1.0 / 6.0};
  const V z = O::Mul(x, x);
  V p = O::Set(kInvFactorial[0]);
  for (int i = 1; i < 10; ++i)
    p = O::MulAdd(p, z, O::Set(kInvFactorial[i]));
  return O::NegMulAdd(O::Mul(x, z), p, x);
}

template <class O>
[[gnu::always_inline]] inline typename O::V SinV(typename O::V x)
{
  const auto far = O::Greater(O::Abs(x), O::Set(kSinSeriesLimit));
  const auto y = O::Any(far) ? O::Select(far, SinCos<O>(x, 0.0), SinSeries<O>(x)) : SinSeries<O>(x);
  // sin(-0) is -0, but x - x z p gives +0 there.
  return O::Select(O::Greater(O::Abs(x), O::Set(0.0)), y, x);
}

template <class O>
[[gnu::always_inline]] inline typename O::V CosV(typename O::V x)
{
  const auto far = O::Greater(O::Abs(x), O::Set(kCosSeriesLimit));
  return O::Any(far) ? O::Select(far, SinCos<O>(x, 1.0), CosSeries<O>(x)) : CosSeries<O>(x);
}

template <class O>
[[gnu::always_inline]] inline typename O::V ExpV(typename O::V x)
{
  using V = typename O::V;
  // Outside [-750, 710] the result is 0 or infinity either way; NaN passes both limits.
  x = O::Max(O::Set(-750.0), O::Min(O::Set(710.0), x));
  // x = k ln 2 + r, |r| <= ln 2 / 2: ln 2 in a 32-bit head (k times it exact for |k| < 2^21) and
  // a tail.
  const V magic = O::Set(kRoundMagic);
  const V t = O::MulAdd(x, O::Set(1.4426950408889634074), magic);
  const V k = O::Sub(t, magic);
  V r = O::NegMulAdd(k, O::Set(6.93147180369123816490e-01), x);
  r = O::NegMulAdd(k, O::Set(1.90821492927058770002e-10), r);

  // Taylor series to r^13: the first term left out is below 5e-18 of the result for |r| <= 0.347.
  constexpr double kInvFactorial[] = {1.0 / 6227020800.0, 1.0 / 479001600.0, 1.0 / 39916800.0, 1.0 / 3628800.0,
                                      1.0 / 362880.0,     1.0 / 40320.0,     1.0 / 5040.0,     1.0 / 720.0,
                                      1.0 / 120.0,        1.0 / 24.0,        1.0 / 6.0,        0.5,
                                      1.0,                1.0};
  V p = O::Set(kInvFactorial[0]);
  for (int i = 1; i < 14; ++i)
    p = O::MulAdd(p, r, O::Set(kInvFactorial[i]));

  // 2^k as two factors, so results near overflow and in the subnormal range scale correctly.
  V a, b;
  O::Pow2Pair(t, a, b);
  return O::Mul(O::Mul(p, a), b);
}

// y[i] = f(x[i]) for i < n, the last partial vector through a zero-padded copy.
template <class O, class F>
void MapArray(const double* x, double* y, int n, F f)
{
  int i = 0;
  for (; i + O::kLanes <= n; i += O::kLanes)
    O::Store(y + i, f(O::Load(x + i)));
  if (i == n)
    return;
  double buf[O::kLanes] = {};
  for (int j = 0; i + j < n; ++j)
    buf[j] = x[i + j];
  O::Store(buf, f(O::Load(buf)));
  for (int j = 0; i + j < n; ++j)
    y[i + j] = buf[j];
}
} // namespace
} // namespace simd
