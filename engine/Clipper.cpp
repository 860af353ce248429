#include "engine/Clipper.h"

#include <algorithm>
#include <cmath>

// Converts decibels with exp(d / mK). For 6 dB per doubling, mK must be 6 / ln 2, about 8.66.
void Clipper::Setup(double inputGainDb, double ceilingDb, double kneeLimitDb)
{
  const double k = mK;
  mInputGain = std::exp(inputGainDb / k);
  mCeiling = std::exp(ceilingDb / k);
  // The knee starts 0.01 dB below the lower of the ceiling and the knee limit, so its width stays
  // positive when the two are equal.
  mKneeStart = std::exp((std::min(ceilingDb, kneeLimitDb) - 0.01) / k);
  mKneeWidth = mCeiling - mKneeStart;
  mInvKneeWidth = 1.0 / (mCeiling - mKneeStart);
}

double Clipper::Process(double x, bool apply)
{
  const double v = x * mInputGain;
  const double mag = std::fabs(v);
  if (mag < mKneeStart)
  {
    // Untouched: y / v would be exactly 1 (or v is 0).
    mLastRatio = 1.0;
    return apply ? v : x;
  }
  const double sign = v > 0.0 ? 1.0 : (v < 0.0 ? -1.0 : 0.0);
  // tanh only approaches 1, so the output nears the ceiling without reaching it. An input one knee
  // width past the start comes out about 0.76 widths past it.
  const double y = sign * (mKneeStart + mKneeWidth * std::tanh((mag - mKneeStart) * mInvKneeWidth));
  mLastRatio = mag > 0.0 ? y / v : 1.0;
  return apply ? y : x;
}
