#pragma once
#include <cstdint>

#include "engine/EngineTypes.h"
#include "engine/OnePoleSmoother.h"

// Colours one stream of samples: a distortion part from even and odd harmonic curves (ESatMode),
// run through a fixed harmonic filter and added to the clamped input, with an optional slow
// random drift that lowers both amounts. Usable after the first Reset.
class Saturator
{
public:
  // Start values for a processing rate, and two new drift targets.
  void Reset(double sampleRate);
  // Copies the settings; even, odd and fluctuation in percent.
  void SetParams(double fluctuation, double evenPercent, double oddPercent, int mode, int stages);
  double Process(double x);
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
};
