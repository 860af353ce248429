/*
 * Designs a normalised section by the bilinear transform, with a tangent-prewarped corner.
 */
#include "engine/Biquad.h"

#include <cmath>
#include <initializer_list>

void Biquad::Setup(double f0, double vb, double vl, double vh, double q, double fs)
{
  // Clears the old state first, so it does not ring through the new coefficients.
  Reset();
  mFs = fs;
  mF0 = f0;
  mVb = vb;
  mVl = vl;
  mVh = vh;
  mQ = q;
  // Worked example: f0 = fs/4 gives warp 1; with q = 1, k = 1 and den = 3, so a1 = 0 and a2 = 1/3.
  mWarp = std::tan(f0 * 3.141592653589793 / fs);
  mWarp2 = mWarp * mWarp;

  const double k = mWarp / q;
  mDen = k + mWarp2 + 1.0;
  mA1 = (mWarp2 - 1.0) * 2.0 / mDen;
  mA2 = (mWarp2 - k + 1.0) / mDen;
  mB1 = (mWarp2 * vl - vh) * 2.0 / mDen;
  mB0 = (mWarp2 * vl + k * vb + vh) / mDen;
  mB2 = (mWarp2 * vl - k * vb + vh) / mDen;
}

void Biquad::SetupPassThrough()
{
  Reset();
  mA1 = mA2 = mB1 = mB2 = 0.0;
  mB0 = 1.0;
}

bool Biquad::IsStable() const
{
  for (double c : {mA1, mA2, mB0, mB1, mB2})
    if (!std::isfinite(c))
      return false;
  // The stability triangle of z^2 + a1 z + a2.
  return std::fabs(mA2) < 1.0 && std::fabs(mA1) < 1.0 + mA2;
}

void Biquad::Reset()
{
  mX1 = mX2 = mY1 = mY2 = 0.0;
  mOut = 0.0;
}
