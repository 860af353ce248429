#pragma once

#include <atomic>
#include <cstdint>

// Peak-hold follower: jumps up with the input, holds for mHoldSamples after the
// last rise, then glides towards the current input. Inverted, it follows gain
// ratios (1 = no reduction) and holds the deepest reduction as 1 - ratio.
// The owners set the coefficients directly. mValue and mInverted are read by the
// editor while the audio thread writes them: they go through relaxed atomic
// accesses (Value, IsInverted, StoreValue, SetInverted), 8-aligned so a double
// cannot tear in a 32-bit build either.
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
  alignas(8) double mValue = 0.0;
  double mMax = 0.0;
  int32_t mPhase = kIdle;
  alignas(8) int32_t mInverted = 0;

  // Returns the held value (inverted: the held ratio 1 - mValue).
  double Process(double x);
  // Process(gain * x[i]) for each of n samples, the state kept in registers until the end.
  void ProcessBlock(const double* x, int n, double gain);
  // Forgets the held value; keeps the coefficients, the hold and the counter.
  void Clear();

  double Value() const { return std::atomic_ref<double>(const_cast<double&>(mValue)).load(std::memory_order_relaxed); }
  bool IsInverted() const
  {
    return std::atomic_ref<int32_t>(const_cast<int32_t&>(mInverted)).load(std::memory_order_relaxed) != 0;
  }
  void StoreValue(double v) { std::atomic_ref<double>(mValue).store(v, std::memory_order_relaxed); }
  void SetInverted(bool inverted) { std::atomic_ref<int32_t>(mInverted).store(inverted ? 1 : 0, std::memory_order_relaxed); }
  // The held value as a level: 1 - mValue when inverted.
  double HeldValue() const { return IsInverted() ? 1.0 - Value() : Value(); }
};
