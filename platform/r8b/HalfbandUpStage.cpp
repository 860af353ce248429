#include "platform/r8b/HalfbandUpStage.h"

#include <algorithm>
#include <cstring>

namespace r8b
{
HalfbandUpStage::HalfbandUpStage(const HalfbandDesign& design, int maxIn, SymmetricFirFn fir)
  : mPairs(design.pairs()), mFir(fir), mCoeffs(static_cast<size_t>(mPairs)),
    mHistory(static_cast<size_t>(2 * mPairs - 1 + maxIn)), mOdd(static_cast<size_t>(std::max(1, maxIn)))
{
  for (int s = 0; s < mPairs; ++s)
    mCoeffs[static_cast<size_t>(s)] = 2.0 * design.oddTaps[static_cast<size_t>(s)];
  clear();
}

void HalfbandUpStage::clear()
{
  std::fill(mHistory.data(), mHistory.data() + mHistory.size(), 0.0);
  mSkip = delay();
}

int HalfbandUpStage::process(const double* in, int n, double* out)
{
  if (n <= 0)
    return 0;
  const int keep = 2 * mPairs - 1;
  double* h = mHistory.data();
  std::memcpy(h + keep, in, sizeof(double) * static_cast<size_t>(n));
  // Window of the odd output after input i: h[i .. i + 2K - 1]; the even output after it is h[i + K].
  mFir(h, mCoeffs.data(), mPairs, mOdd.data(), n);
  const double* odd = mOdd.data();
  const double* even = h + mPairs;
  int i = 0;
  int written = 0;
  // Drop the outputs that lie before the first input (only in the first calls).
  int skip = mSkip;
  for (; skip > 0 && i < n; ++i)
  {
    if (skip == 1)
      out[written++] = even[i];
    skip = std::max(0, skip - 2);
  }
  mSkip = skip;
  {
    const double* __restrict o = odd + i;
    const double* __restrict e = even + i;
    double* __restrict dst = out + written;
    const int pairs = n - i;
    for (int j = 0; j < pairs; ++j)
    {
      dst[2 * j] = o[j];
      dst[2 * j + 1] = e[j];
    }
    written += 2 * pairs;
  }
  std::memmove(h, h + n, sizeof(double) * static_cast<size_t>(keep));
  return written;
}
} // namespace r8b
