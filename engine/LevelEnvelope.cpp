#include "engine/LevelEnvelope.h"

#include <cmath>

namespace
{
// The envelope's running state, as locals of the caller's loop.
struct Run
{
  double value, max;
  int32_t phase, holdCounter;
};

// One step; returns the new value.
inline double Step(const LevelEnvelope& e, Run& s, double x, bool inverted)
{
  double v = std::fabs(x);
  if (inverted)
    v = 1.0 - (v < 1.0 ? v : 1.0); // above 1 or NaN: no reduction
  s.max = s.max > v ? s.max : v;

  if (v > s.value)
  {
    s.holdCounter = 0;
    s.phase = LevelEnvelope::kHolding;
    s.value = (s.value - v) * e.mAttackCoef + v;
  }
  else if (s.phase == LevelEnvelope::kHolding)
  {
    if (++s.holdCounter > e.mHoldSamples)
    {
      s.phase = LevelEnvelope::kReleasing;
      s.value = (s.value - v) * e.mReleaseCoef + v;
    }
  }
  else if (s.phase == LevelEnvelope::kReleasing)
  {
    s.value = (s.value - v) * e.mReleaseCoef + v;
  }

  // Snap tiny values to 0 so an inverted envelope returns exactly 1 again.
  if (s.value < 1e-8)
    s.value = 0.0;
  return s.value;
}
} // namespace

double LevelEnvelope::Process(double x)
{
  // Only this thread writes mValue and mInverted: work on locals, publish once.
  const bool inverted = IsInverted();
  Run s{Value(), mMax, mPhase, mHoldCounter};
  const double value = Step(*this, s, x, inverted);
  mMax = s.max;
  mPhase = s.phase;
  mHoldCounter = s.holdCounter;
  StoreValue(value);
  return inverted ? 1.0 - value : value;
}

void LevelEnvelope::ProcessBlock(const double* x, int n, double gain)
{
  const bool inverted = IsInverted();
  Run s{Value(), mMax, mPhase, mHoldCounter};
  for (int i = 0; i < n; ++i)
    Step(*this, s, gain * x[i], inverted);
  mMax = s.max;
  mPhase = s.phase;
  mHoldCounter = s.holdCounter;
  StoreValue(s.value);
}

void LevelEnvelope::Clear()
{
  StoreValue(0.0);
  mMax = 0.0;
  mPhase = kIdle;
}
