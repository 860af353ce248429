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
  if (mOddNext)
    odd[newOdd++] = in[i++];
  for (; i + 1 < n; i += 2)
  {
    even[mEvenCount++] = in[i];
    odd[newOdd++] = in[i + 1];
  }
  if (i < n)
    even[mEvenCount++] = in[i];
  mOddNext = ((n - (mOddNext ? 1 : 0)) & 1) != 0;

  // Each new odd input completes the window of one output: odd[j - 2K + 1 .. j] around even[j - K + 1].
  mFir(mOdd.data(), mCoeffs.data(), mPairs, mSum.data(), newOdd);
  const double* sum = mSum.data();
  const int skip = std::min(mSkip, newOdd);
  mSkip -= skip;
  int written = 0;
  for (int t = skip; t < newOdd; ++t)
    out[written++] = sum[t] + 0.5 * even[t];

  std::memmove(mOdd.data(), mOdd.data() + newOdd, sizeof(double) * static_cast<size_t>(keep));
  mEvenCount -= newOdd;
  std::memmove(even, even + newOdd, sizeof(double) * static_cast<size_t>(mEvenCount));
  return written;
}
} // namespace r8b
