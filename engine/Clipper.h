#pragma once

// Soft-knee ceiling clipper for one channel. Its decibels are 6 dB per doubling: d dB is 2^(d/6).
struct Clipper
{
  // Set before the first Setup: d dB = exp(d / mK).
  double mK = 0.0;
  double mInputGain = 1.0;
  // Magnitudes below the knee start pass unchanged.
  double mKneeStart = 0.0;
  double mKneeWidth = 0.0;
  double mInvKneeWidth = 0.0;
  double mCeiling = 0.0;
  // Output over input of the last sample (1 = untouched).
  double mLastRatio = 1.0;

  void Setup(double inputGainDb, double ceilingDb, double kneeLimitDb);
  // Stores the gain ratio whatever apply says; returns the clipped sample only when apply is set.
  double Process(double x, bool apply);
};
