#pragma once

// Second-order section designed from a corner frequency, three gains (high,
// band, low) and Q, run in direct form I.
class Biquad
{
public:
  // Designs the section and clears its state.
  void Setup(double f0, double vb, double vl, double vh, double q, double fs);
  void Reset();

  // The output carries a constant 1e-25 so the recursion never decays into
  // subnormal numbers during silence.
  double Process(double x)
  {
    double t = mB1 * mX1 + mB0 * x;
    t = t + mB2 * mX2;
    t = t - mA1 * mY1;
    t = t - mA2 * mY2;
    // The design is normalised (a0 = 1), so there is nothing to divide by.
    const double y = t + 1e-25;
    mX2 = mX1;
    mX1 = x;
    mY2 = mY1;
    mY1 = y;
    mOut = y;
    return y;
  }

  double GetA1() const { return mA1; }
  double GetA2() const { return mA2; }
  double GetB0() const { return mB0; }
  double GetB1() const { return mB1; }
  double GetB2() const { return mB2; }
  double GetOut() const { return mOut; }

private:
  double mX1 = 0.0;
  double mX2 = 0.0;
  double mY1 = 0.0;
  double mY2 = 0.0;
  double mFs = 0.0;
  double mF0 = 0.0;
  double mVb = 0.0;
  double mVl = 0.0;
  double mVh = 0.0;
  double mQ = 0.0;
  double mWarp = 0.0;
  double mWarp2 = 0.0;
  double mDen = 0.0;
  double mA1 = 0.0;
  double mA2 = 0.0;
  double mB0 = 0.0;
  double mB1 = 0.0;
  double mB2 = 0.0;
  double mOut = 0.0;
};
