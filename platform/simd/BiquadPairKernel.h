/*
 * Runs two channels through two cascaded biquad sections each. Matching sections of both channels
 * share one SSE2 vector, channel a in the low lane and b in the high lane. State is loaded from
 * the BiquadLane entries at the start of a call and written back at the end, while coefficients
 * are only read. Without SSE2 each channel is stepped through its two sections in scalar code,
 * with the same operations in the same order.
 */
#pragma once
// The two-lane cascade of BiquadPair.h, included by each kernel unit; built with
// -ffp-contract=off so no multiply and add fuse.

#include "platform/simd/BiquadPair.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace simd
{
namespace
{
#if defined(__SSE2__)
struct PairSection
{
  __m128d b0, b1, b2, a1, a2, x1, x2, y1, y2;

  // _mm_set_pd takes the high lane first, so p goes to the low lane and q to the high lane.
  PairSection(const BiquadLane& p, const BiquadLane& q)
    : b0(_mm_set_pd(q.b0, p.b0)), b1(_mm_set_pd(q.b1, p.b1)), b2(_mm_set_pd(q.b2, p.b2)),
      a1(_mm_set_pd(q.a1, p.a1)), a2(_mm_set_pd(q.a2, p.a2)), x1(_mm_set_pd(q.x1, p.x1)),
      x2(_mm_set_pd(q.x2, p.x2)), y1(_mm_set_pd(q.y1, p.y1)), y2(_mm_set_pd(q.y2, p.y2))
  {
  }

  __m128d Step(__m128d x, __m128d tiny)
  {
    __m128d t = _mm_add_pd(_mm_mul_pd(b1, x1), _mm_mul_pd(b0, x));
    t = _mm_add_pd(t, _mm_mul_pd(b2, x2));
    t = _mm_sub_pd(t, _mm_mul_pd(a1, y1));
    t = _mm_sub_pd(t, _mm_mul_pd(a2, y2));
    const __m128d y = _mm_add_pd(t, tiny);
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
  }

  // Only the state is written back, since the coefficients never change.
  void Store(BiquadLane& p, BiquadLane& q) const
  {
    _mm_storel_pd(&p.x1, x1);
    _mm_storeh_pd(&q.x1, x1);
    _mm_storel_pd(&p.x2, x2);
    _mm_storeh_pd(&q.x2, x2);
    _mm_storel_pd(&p.y1, y1);
    _mm_storeh_pd(&q.y1, y1);
    _mm_storel_pd(&p.y2, y2);
    _mm_storeh_pd(&q.y2, y2);
  }
};

void RunBiquadPair(BiquadLane (&s)[4], double* a, double* b, int n)
{
  // Each section's first argument is channel a's section (low lane) and the second is channel b's
  // (high lane).
  PairSection first(s[0], s[2]);
  PairSection second(s[1], s[3]);
  const __m128d tiny = _mm_set1_pd(1e-25);
  for (int i = 0; i < n; ++i)
  {
    // a[i] is loaded into the low lane and b[i] into the high lane.
    __m128d v = _mm_loadh_pd(_mm_load_sd(a + i), b + i);
    v = first.Step(_mm_add_pd(v, tiny), tiny);
    v = second.Step(_mm_add_pd(v, tiny), tiny);
    _mm_storel_pd(a + i, v);
    _mm_storeh_pd(b + i, v);
  }
  first.Store(s[0], s[2]);
  second.Store(s[1], s[3]);
}
#else
double StepLane(BiquadLane& s, double x)
{
  double t = s.b1 * s.x1 + s.b0 * x;
  t = t + s.b2 * s.x2;
  t = t - s.a1 * s.y1;
  t = t - s.a2 * s.y2;
  const double y = t + 1e-25;
  s.x2 = s.x1;
  s.x1 = x;
  s.y2 = s.y1;
  s.y1 = y;
  return y;
}

// Without SSE2 the lanes run one after the other.
void RunBiquadPair(BiquadLane (&s)[4], double* a, double* b, int n)
{
  for (int i = 0; i < n; ++i)
  {
    // The inner call is the first section and its result feeds the second, each input offset by
    // 1e-25 as in the vector path.
    a[i] = StepLane(s[1], StepLane(s[0], a[i] + 1e-25) + 1e-25);
    b[i] = StepLane(s[3], StepLane(s[2], b[i] + 1e-25) + 1e-25);
  }
}
#endif
} // namespace
} // namespace simd
