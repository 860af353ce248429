/*
 * Each call deals its input into odd and even phases, appending them after the history kept from
 * earlier calls. It runs the symmetric FIR over the odd phase, adds half of each matching even
 * sample, then shifts the history down. mOddNext carries the phase across calls of odd length.
 * mSkip drops outputs centred before the first input.
 */
#include "platform/r8b/HalfbandDownStage.h"

#include <algorithm>
#include <cstring>

namespace r8b
{
HalfbandDownStage::HalfbandDownStage(const HalfbandDesign& design, int maxIn, SymmetricFirFn fir)
  : mPairs(design.pairs()), mFir(fir), mCoeffs(static_cast<size_t>(mPairs)),
    mOdd(static_cast<size_t>(2 * mPairs - 1 + (maxIn + 1) / 2)),
    mEven(static_cast<size_t>(mPairs + (maxIn + 1) / 2)), mSum(static_cast<size_t>(std::max(1, (maxIn + 1) / 2)))
{
  // Taps are copied unscaled: decimation needs no gain of 2.
  for (int s = 0; s < mPairs; ++s)
    mCoeffs[static_cast<size_t>(s)] = design.oddTaps[static_cast<size_t>(s)];
  clear();
}

void HalfbandDownStage::clear()
{
  std::fill(mOdd.data(), mOdd.data() + mOdd.size(), 0.0);
  std::fill(mEven.data(), mEven.data() + mEven.size(), 0.0);
  // The even inputs before the first one are zeros, like the odd ones.
  mEvenCount = mPairs - 1;
  mOddNext = false;
  // Outputs centred before the first input are not emitted.
  mSkip = mPairs - 1;
}

int HalfbandDownStage::process(const double* in, int n, double* out)
{
  if (n <= 0)
    return 0;
  const int keep = 2 * mPairs - 1;
  double* odd = mOdd.data() + keep;
  double* even = mEven.data();
  int newOdd = 0;
  int i = 0;
  // The previous call ended on an even sample, so this one starts on an odd one.
  if (mOddNext)
    odd[newOdd++] = in[i++];
  const int both = (n - i) / 2;
  {
    const double* __restrict src = in + i;
    double* __restrict e = even + mEvenCount;
    double* __restrict o = odd + newOdd;
    for (int j = 0; j < both; ++j)
    {
      e[j] = src[2 * j];
      o[j] = src[2 * j + 1];
    }
  }
  i += 2 * both;
  mEvenCount += both;
  newOdd += both;
  mOddNext = i < n;
  // A trailing even sample waits in mEven, and the next call starts on odd.
  if (mOddNext)
    even[mEvenCount++] = in[i];

  // Each new odd input completes the window of one output: odd[j - 2K + 1 .. j] around even[j - K + 1].
  mFir(mOdd.data(), mCoeffs.data(), mPairs, mSum.data(), newOdd);
  const double* sum = mSum.data();
  // For example with K = 3, mSkip starts at 2, and a first call with 5 new odd inputs emits 3.
  const int skip = std::min(mSkip, newOdd);
  mSkip -= skip;
  const int written = newOdd - skip;
  {
    const double* __restrict fir = sum + skip;
    const double* __restrict centre = even + skip;
    double* __restrict dst = out;
    for (int t = 0; t < written; ++t)
      dst[t] = fir[t] + 0.5 * centre[t];
  }

  // The last 2K - 1 odd inputs stay as the next window's history. The consumed even entries are
  // dropped, and any pending ones move to the front.
  std::memmove(mOdd.data(), mOdd.data() + newOdd, sizeof(double) * static_cast<size_t>(keep));
  mEvenCount -= newOdd;
  std::memmove(even, even + newOdd, sizeof(double) * static_cast<size_t>(mEvenCount));
  return written;
}
} // namespace r8b
