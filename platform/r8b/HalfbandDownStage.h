#pragma once

#include "platform/r8b/AlignedBuffer.h"
#include "platform/r8b/HalfbandDesign.h"
#include "platform/r8b/SymmetricFir.h"

namespace r8b
{
// Halves the rate with a half-band filter in polyphase form: the input is split into its even
// and odd samples; an output is half its even sample plus the symmetric FIR over the odd ones.
// The output is aligned with the input (output m is centred on input 2m), so the first output
// comes once input delay() has arrived.
class HalfbandDownStage
{
public:
  HalfbandDownStage(const HalfbandDesign& design, int maxIn, SymmetricFirFn fir);

  // Input samples swallowed before the first output: the filter's half length M.
  int delay() const { return 2 * mPairs - 1; }
  void clear();
  // Consumes n <= maxIn samples and writes at most (n + 1) / 2 to out; returns how many it wrote.
  int process(const double* in, int n, double* out);

private:
  int mPairs;
  SymmetricFirFn mFir;
  AlignedBuffer mCoeffs;
  AlignedBuffer mOdd;  // 2K - 1 past odd-phase inputs, then the new ones
  AlignedBuffer mEven; // even-phase inputs from K - 1 before the next output on
  AlignedBuffer mSum;  // FIR part of the outputs of one call
  int mEvenCount = 0;  // entries in mEven
  bool mOddNext = false;
  int mSkip = 0;
};
} // namespace r8b
