#pragma once

#include <cstdint>

#include "engine/Biquad.h"
#include "engine/DelayLine.h"
#include "engine/MeanAbsWindow.h"
#include "engine/MeanSquareWindow.h"
#include "engine/VuBallistics.h"

// Everything a meter's set-up produces, buffers included. Building one
// allocates; LevelMeter::Apply then only swaps it in, so the allocation (and
// later the freeing of the old buffers, which end up here) can stay away from
// the audio thread.
struct LevelMeterSetup
{
  // The set-up of an EMeterType at processing rate fs; envelope included.
  static LevelMeterSetup ForMeterType(int meterType, double fs);
  // The general set-up; leaves the meter's envelope alone.
  static LevelMeterSetup ForConfigure(double window, double attack, double hold, double release,
                                      double offset, double fs, int algorithm, double preDelay);

  int32_t mAlgorithm = 0;
  double mAttackCoef = 0.0;
  double mReleaseCoef = 0.0;
  int32_t mHoldSamples = 0;
  double mOffsetGain = 1.0;
  Biquad mShelf;
  Biquad mHighPass;
  MeanSquareWindow mMeanSquare;
  MeanAbsWindow mMeanAbs;
  VuBallistics mVu;
  bool mHasFastVu = false;
  VuBallistics mFastVu;
  DelayLine mPreDelayL;
  DelayLine mPreDelayR;

  bool mSetsEnvelope = false;
  double mEnvAttackCoef = 0.0;
  double mEnvReleaseCoef = 0.0;
  int32_t mEnvHoldSamples = 0;
};
