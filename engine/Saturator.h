#pragma once
#include <array>
#include <cstdint>

#include "engine/EngineTypes.h"
#include "engine/OnePoleSmoother.h"
#include "engine/SaturatorKernel.h"

// Colours one stream of samples: a distortion part from even and odd harmonic curves (ESatMode),
// run through a fixed harmonic filter and added to the clamped input, with an optional slow
// random drift that lowers both amounts. Usable after the first Reset.
//
// Blocks: the drift is a recursion on the random generator alone, so StepDrift runs it sample by
// sample first (two saturators sharing a thread interleave their calls in sample order, which keeps
// the generator's sequence); the stage chain is then memoryless and runs over the block in vector
// kernels, and only the harmonic filter runs sample by sample again.
class Saturator
{
public:
  static constexpr int kMaxBlock = 256;

  // Start values for a processing rate, and two new drift targets. Picks the kernels of the
  // current SIMD path.
  void Reset(double sampleRate);
  // Copies the settings; even, odd and fluctuation in percent.
  void SetParams(double fluctuation, double evenPercent, double oddPercent, int mode, int stages);
  double Process(double x);
  // The drift of the next n <= kMaxBlock samples, kept for the coming block.
  void StepDrift(int n);
  // The same for two saturators, alternating sample by sample (the order of their draws when
  // each sample went through both in turn).
  static void StepDrift(Saturator& first, Saturator& second, int n);
  // n samples whose drift StepDrift has prepared; in and out may be the same.
  void ProcessBlock(const double* in, double* out, int n);
  // StepDrift and ProcessBlock over any length, in pieces of kMaxBlock.
  void Process(const double* in, double* out, int n);
  // The stage chain and harmonic filter for explicit amounts (fractions 0..1).
  double ProcessStages(double x, double even, double odd, int mode, int stages, bool filterOn);
  // The distortion part of one stage.
  static double Transfer(double x, double even, double odd, int mode);

  double mFilterPole = 0.999;
  double mFilterGain = 1.0 - 0.999;
  double mFilterLp1 = 0.0;
  double mFilterLp2 = 0.0;
  double mFilterHp = 0.0;
  double mFilterAvg1 = 0.0;
  double mFilterAvg2 = 0.0;
  double mClassicDivisor = 200.0;
  double mClassicOdd = 0.0;
  double mClassicK = 0.0;
  double mClassicSinK = 0.0;
  OnePoleSmoother mOddDrift;
  OnePoleSmoother mEvenDrift;
  int32_t mDriftPeriod = 0;
  int32_t mDriftCounter = 0;
  double mSampleRate = 0.0;
  double mEvenTarget = 0.0;
  double mOddTarget = 0.0;
  double mFluctuation = 0.0;
  double mEven = 0.0;
  double mOdd = 0.0;
  int32_t mMode = kSatClean;
  int32_t mStages = 1;

private:
  void StepDriftAt(int i);
  // The stage chain over a block with the amounts in mEvenAt and mOddAt, then the harmonic filter
  // and the dry sum sample by sample.
  void RunStages(const double* in, double* out, int n, int mode, int stages, bool filterOn);

  SaturatorKernels mKernels = saturatorKernels(simd::defaultSimdPath());
  std::array<double, kMaxBlock> mEvenAt{};
  std::array<double, kMaxBlock> mOddAt{};
  std::array<double, kMaxBlock> mStaged{};
};
