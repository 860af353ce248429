#include "engine/LevelEnvelope.h"

#include <cmath>

double LevelEnvelope::Process(double x)
{
  // Only this thread writes mValue and mInverted: work on locals, publish once.
  const bool inverted = IsInverted();
  double value = Value();
  double v = std::fabs(x);
  if (inverted)
    v = 1.0 - (v < 1.0 ? v : 1.0); // above 1 or NaN: no reduction
  mMax = mMax > v ? mMax : v;

  if (v > value)
  {
    mHoldCounter = 0;
    mPhase = kHolding;
    value = (value - v) * mAttackCoef + v;
  }
  else if (mPhase == kHolding)
  {
    if (++mHoldCounter > mHoldSamples)
    {
      mPhase = kReleasing;
      value = (value - v) * mReleaseCoef + v;
    }
  }
  else if (mPhase == kReleasing)
  {
    value = (value - v) * mReleaseCoef + v;
  }

  // Snap tiny values to 0 so an inverted envelope returns exactly 1 again.
  if (value < 1e-8)
    value = 0.0;
  StoreValue(value);
  return inverted ? 1.0 - value : value;
}

void LevelEnvelope::Clear()
{
  StoreValue(0.0);
  mMax = 0.0;
  mPhase = kIdle;
}
