#pragma once
#include <cmath>

// A one-pole smoother that glides towards a target.
struct OnePoleSmoother
{
  double mCoef = 0.0;
  double mOneMinusCoef = 1.0;
  double mSmoothed = 0.0;
  double mSettleThreshold = 0.01;
  // Still away from the target after the last step (a NaN distance counts as moving).
  bool mMoving = false;

  void Setup(double coef)
  {
    mCoef = coef;
    mOneMinusCoef = 1.0 - coef;
    mSmoothed = 0.0;
    mSettleThreshold = 0.01;
    mMoving = false;
  }

  double Step(double target)
  {
    mSmoothed = target * mOneMinusCoef + mSmoothed * mCoef;
    mMoving = !(std::fabs(mSmoothed - target) < mSettleThreshold);
    return mSmoothed;
  }
};
