#pragma once

#include <cstdint>

// Peak-hold follower: jumps up with the input, holds for mHoldSamples after the
// last rise, then glides towards the current input. Inverted, it follows gain
// ratios (1 = no reduction) and holds the deepest reduction as 1 - ratio.
// The owners set the coefficients directly; readers use mValue and mInverted.
struct LevelEnvelope
{
  enum EPhase : int32_t
  {
    kIdle = 0,
    kHolding = 1,
    kReleasing = 4
  };

  double mAttackCoef = 0.0;
  double mReleaseCoef = 0.0;
  int32_t mHoldSamples = 0;
  int32_t mHoldCounter = 0;
  double mValue = 0.0;
  double mMax = 0.0;
  int32_t mPhase = kIdle;
  int32_t mInverted = 0;

  // Returns the held value (inverted: the held ratio 1 - mValue).
  double Process(double x);
  // Forgets the held value; keeps the coefficients, the hold and the counter.
  void Clear();
};
