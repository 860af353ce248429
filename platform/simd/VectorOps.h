#pragma once
// Register-level operations for the vector kernels, one struct per instruction set. Included only
// by the kernel sources, each compiled for its instruction set; everything here has internal
// linkage so no inline copy built for a wider set can stand in for a baseline one.
#include <immintrin.h>

namespace simd
{
namespace
{
// The 1.5 * 2^52 rounding constant: v + kRoundMagic rounds v to an integer k (|k| < 2^51) and
// leaves k, two's complement, in the low bits of the sum's representation.
constexpr double kRoundMagic = 6755399441055744.0;

#if defined(__SSE2__)
struct Sse2Ops
{
  using V = __m128d;
  using M = __m128d;
  static constexpr int kLanes = 2;

  static V Set(double v) { return _mm_set1_pd(v); }
  static V Load(const double* p) { return _mm_loadu_pd(p); }
  static void Store(double* p, V v) { _mm_storeu_pd(p, v); }
  static V Add(V a, V b) { return _mm_add_pd(a, b); }
  static V Sub(V a, V b) { return _mm_sub_pd(a, b); }
  static V Mul(V a, V b) { return _mm_mul_pd(a, b); }
  static V Div(V a, V b) { return _mm_div_pd(a, b); }
  // a * b + c and c - a * b; rounded twice here, once where the set fuses them.
  static V MulAdd(V a, V b, V c) { return _mm_add_pd(_mm_mul_pd(a, b), c); }
  static V NegMulAdd(V a, V b, V c) { return _mm_sub_pd(c, _mm_mul_pd(a, b)); }
  // a < b ? a : b and a > b ? a : b, exactly (a NaN in either picks b).
  static V Min(V a, V b) { return _mm_min_pd(a, b); }
  static V Max(V a, V b) { return _mm_max_pd(a, b); }
  static V Xor(V a, V b) { return _mm_xor_pd(a, b); }
  static M Greater(V a, V b) { return _mm_cmpgt_pd(a, b); }
  static M Ordered(V a) { return _mm_cmpord_pd(a, a); }
  static V Select(M m, V a, V b) { return _mm_or_pd(_mm_and_pd(m, a), _mm_andnot_pd(m, b)); }
  static V ZeroUnless(M m, V a) { return _mm_and_pd(m, a); }
  static bool Any(M m) { return _mm_movemask_pd(m) != 0; }
  static V Abs(V a) { return _mm_andnot_pd(_mm_set1_pd(-0.0), a); }

  // t = k + kRoundMagic: the lanes where k is odd.
  static M OddLanes(V t)
  {
    const __m128i one = _mm_set1_epi32(1);
    const __m128i low = _mm_shuffle_epi32(_mm_castpd_si128(t), _MM_SHUFFLE(2, 2, 0, 0));
    return _mm_castsi128_pd(_mm_cmpeq_epi32(_mm_and_si128(low, one), one));
  }
  // t = k + kRoundMagic: bit 1 of k moved to the sign bit.
  static V Bit1AsSign(V t)
  {
    return _mm_castsi128_pd(_mm_slli_epi64(_mm_and_si128(_mm_castpd_si128(t), _mm_set1_epi64x(2)), 62));
  }
  // t = k + kRoundMagic, -2048 <= k < 2048: 2^h and 2^(k - h) with h = floor((k + 2048) / 2) - 1024,
  // both normal numbers, whose product is 2^k even where 2^k itself is not representable.
  static void Pow2Pair(V t, V& a, V& b)
  {
    const __m128i k = _mm_sub_epi64(_mm_castpd_si128(t), _mm_castpd_si128(_mm_set1_pd(kRoundMagic)));
    const __m128i h = _mm_srli_epi64(_mm_add_epi64(k, _mm_set1_epi64x(2048)), 1);
    a = _mm_castsi128_pd(_mm_slli_epi64(_mm_sub_epi64(h, _mm_set1_epi64x(1)), 52));
    b = _mm_castsi128_pd(_mm_slli_epi64(_mm_add_epi64(_mm_sub_epi64(k, h), _mm_set1_epi64x(2047)), 52));
  }
};
#endif

#if defined(__AVX2__) && defined(__FMA__)
struct Avx2Ops
{
  using V = __m256d;
  using M = __m256d;
  static constexpr int kLanes = 4;

  static V Set(double v) { return _mm256_set1_pd(v); }
  static V Load(const double* p) { return _mm256_loadu_pd(p); }
  static void Store(double* p, V v) { _mm256_storeu_pd(p, v); }
  static V Add(V a, V b) { return _mm256_add_pd(a, b); }
  static V Sub(V a, V b) { return _mm256_sub_pd(a, b); }
  static V Mul(V a, V b) { return _mm256_mul_pd(a, b); }
  static V Div(V a, V b) { return _mm256_div_pd(a, b); }
  static V MulAdd(V a, V b, V c) { return _mm256_fmadd_pd(a, b, c); }
  static V NegMulAdd(V a, V b, V c) { return _mm256_fnmadd_pd(a, b, c); }
  static V Min(V a, V b) { return _mm256_min_pd(a, b); }
  static V Max(V a, V b) { return _mm256_max_pd(a, b); }
  static V Xor(V a, V b) { return _mm256_xor_pd(a, b); }
  static M Greater(V a, V b) { return _mm256_cmp_pd(a, b, _CMP_GT_OQ); }
  static M Ordered(V a) { return _mm256_cmp_pd(a, a, _CMP_ORD_Q); }
  static V Select(M m, V a, V b) { return _mm256_blendv_pd(b, a, m); }
  static V ZeroUnless(M m, V a) { return _mm256_and_pd(m, a); }
  static bool Any(M m) { return _mm256_movemask_pd(m) != 0; }
  static V Abs(V a) { return _mm256_andnot_pd(_mm256_set1_pd(-0.0), a); }

  static M OddLanes(V t)
  {
    const __m256i one = _mm256_set1_epi64x(1);
    return _mm256_castsi256_pd(_mm256_cmpeq_epi64(_mm256_and_si256(_mm256_castpd_si256(t), one), one));
  }
  static V Bit1AsSign(V t)
  {
    return _mm256_castsi256_pd(
      _mm256_slli_epi64(_mm256_and_si256(_mm256_castpd_si256(t), _mm256_set1_epi64x(2)), 62));
  }
  static void Pow2Pair(V t, V& a, V& b)
  {
    const __m256i k = _mm256_sub_epi64(_mm256_castpd_si256(t), _mm256_castpd_si256(_mm256_set1_pd(kRoundMagic)));
    const __m256i h = _mm256_srli_epi64(_mm256_add_epi64(k, _mm256_set1_epi64x(2048)), 1);
    a = _mm256_castsi256_pd(_mm256_slli_epi64(_mm256_sub_epi64(h, _mm256_set1_epi64x(1)), 52));
    b = _mm256_castsi256_pd(
      _mm256_slli_epi64(_mm256_add_epi64(_mm256_sub_epi64(k, h), _mm256_set1_epi64x(2047)), 52));
  }
};
#endif

#if defined(__AVX512F__)
struct Avx512Ops
{
  using V = __m512d;
  using M = __mmask8;
  static constexpr int kLanes = 8;
  // The masked forms with every lane set: GCC 12 warns about the unmasked ones' undefined source.
  static constexpr __mmask8 kAll = 0xFF;

  static __m512i Bits(V a) { return _mm512_castpd_si512(a); }
  static __m512i SllEpi64(__m512i a, unsigned n) { return _mm512_maskz_slli_epi64(kAll, a, n); }
  static __m512i SrlEpi64(__m512i a, unsigned n) { return _mm512_maskz_srli_epi64(kAll, a, n); }
  static V Set(double v) { return _mm512_set1_pd(v); }
  static V Load(const double* p) { return _mm512_loadu_pd(p); }
  static void Store(double* p, V v) { _mm512_storeu_pd(p, v); }
  static V Add(V a, V b) { return _mm512_add_pd(a, b); }
  static V Sub(V a, V b) { return _mm512_sub_pd(a, b); }
  static V Mul(V a, V b) { return _mm512_mul_pd(a, b); }
  static V Div(V a, V b) { return _mm512_div_pd(a, b); }
  static V MulAdd(V a, V b, V c) { return _mm512_fmadd_pd(a, b, c); }
  static V NegMulAdd(V a, V b, V c) { return _mm512_fnmadd_pd(a, b, c); }
  static V Min(V a, V b) { return _mm512_maskz_min_pd(kAll, a, b); }
  static V Max(V a, V b) { return _mm512_maskz_max_pd(kAll, a, b); }
  // The floating-point logic instructions need AVX-512DQ; the integer ones are in the base set.
  static V Xor(V a, V b) { return _mm512_castsi512_pd(_mm512_xor_si512(Bits(a), Bits(b))); }
  static M Greater(V a, V b) { return _mm512_cmp_pd_mask(a, b, _CMP_GT_OQ); }
  static M Ordered(V a) { return _mm512_cmp_pd_mask(a, a, _CMP_ORD_Q); }
  static V Select(M m, V a, V b) { return _mm512_mask_blend_pd(m, b, a); }
  static V ZeroUnless(M m, V a) { return _mm512_maskz_mov_pd(m, a); }
  static bool Any(M m) { return m != 0; }
  static V Abs(V a) { return _mm512_castsi512_pd(_mm512_and_si512(Bits(a), _mm512_set1_epi64(0x7fffffffffffffff))); }

  static M OddLanes(V t) { return _mm512_test_epi64_mask(Bits(t), _mm512_set1_epi64(1)); }
  static V Bit1AsSign(V t)
  {
    return _mm512_castsi512_pd(SllEpi64(_mm512_and_si512(Bits(t), _mm512_set1_epi64(2)), 62));
  }
  static void Pow2Pair(V t, V& a, V& b)
  {
    const __m512i k = _mm512_sub_epi64(Bits(t), Bits(_mm512_set1_pd(kRoundMagic)));
    const __m512i h = SrlEpi64(_mm512_add_epi64(k, _mm512_set1_epi64(2048)), 1);
    a = _mm512_castsi512_pd(SllEpi64(_mm512_sub_epi64(h, _mm512_set1_epi64(1)), 52));
    b = _mm512_castsi512_pd(SllEpi64(_mm512_add_epi64(_mm512_sub_epi64(k, h), _mm512_set1_epi64(2047)), 52));
  }
};
#endif
} // namespace
} // namespace simd
