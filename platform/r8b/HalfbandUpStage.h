#pragma once

#include "platform/r8b/AlignedBuffer.h"
#include "platform/r8b/HalfbandDesign.h"
#include "platform/r8b/SymmetricFir.h"

namespace r8b
{
// Doubles the rate with a half-band filter in polyphase form: every even output is an input
// sample, every odd output the symmetric FIR between its neighbours. The output is aligned with
// the input (filter delay removed): after construction or clear the first delay() outputs, which
// lie before the first input, are dropped.
class HalfbandUpStage
{
public:
  HalfbandUpStage(const HalfbandDesign& design, int maxIn, SymmetricFirFn fir);

  // Withheld output samples: the filter's half length M.
  int delay() const { return 2 * mPairs - 1; }
  void clear();
  // Consumes n <= maxIn samples and writes at most 2n to out; returns how many it wrote.
  int process(const double* in, int n, double* out);

private:
  int mPairs;
  SymmetricFirFn mFir;
  AlignedBuffer mCoeffs;  // twice the odd taps: the gain of 2 that zero stuffing needs
  AlignedBuffer mHistory; // 2K - 1 past inputs, then the new ones
  AlignedBuffer mOdd;     // odd outputs of one call
  int mSkip = 0;
};
} // namespace r8b
