#include "engine/LevelEnvelope.h"

#include <cmath>

double LevelEnvelope::Process(double x)
{
  double v = std::fabs(x);
  if (mInverted == 1)
    v = 1.0 - (v < 1.0 ? v : 1.0); // above 1 or NaN: no reduction
  mMax = mMax > v ? mMax : v;

  if (v > mValue)
  {
    mHoldCounter = 0;
    mPhase = kHolding;
    mValue = (mValue - v) * mAttackCoef + v;
  }
  else if (mPhase == kHolding)
  {
    if (++mHoldCounter > mHoldSamples)
    {
      mPhase = kReleasing;
      mValue = (mValue - v) * mReleaseCoef + v;
    }
  }
  else if (mPhase == kReleasing)
  {
    mValue = (mValue - v) * mReleaseCoef + v;
  }

  // Snap tiny values to 0 so an inverted envelope returns exactly 1 again.
  if (mValue < 1e-8)
    mValue = 0.0;
  return mInverted != 0 ? 1.0 - mValue : mValue;
}

void LevelEnvelope::Clear()
{
  mValue = 0.0;
  mMax = 0.0;
  mPhase = kIdle;
}
