#pragma once

// Second-order section designed from a corner frequency, three gains (high,
// band, low) and Q, run in direct form I.
class Biquad
{
public:
  // Designs the section and clears its state.
  void Setup(double f0, double vb, double vl, double vh, double q, double fs);
  // A section that passes its input on unchanged (the output still carries the 1e-25); clears
  // the state and keeps the design's parameters.
  void SetupPassThrough();
  void Reset();
  // Whether the recursion decays: both poles inside the unit circle and every coefficient finite.
  // A corner at or above half the rate gives a design that is not.
  bool IsStable() const;

  // Coefficients and state by value: a block loop over a local copy keeps them in registers
  // instead of storing and reloading each through the object on every sample.
  struct Section
  {
    double b0, b1, b2, a1, a2;
    double x1, x2, y1, y2;

    // The output carries a constant 1e-25 so the recursion never decays into
    // subnormal numbers during silence.
    double Step(double x)
    {
      double t = b1 * x1 + b0 * x;
      t = t + b2 * x2;
      t = t - a1 * y1;
      t = t - a2 * y2;
      // The design is normalised (a0 = 1), so there is nothing to divide by.
      const double y = t + 1e-25;
      x2 = x1;
      x1 = x;
      y2 = y1;
      y1 = y;
      return y;
    }
  };

  double Process(double x)
  {
    Section s = Load();
    mOut = s.Step(x);
    Store(s);
    return mOut;
  }

  Section Load() const { return {mB0, mB1, mB2, mA1, mA2, mX1, mX2, mY1, mY2}; }
  // Takes back the state after a block; the last output is y1.
  void Store(const Section& s)
  {
    mX1 = s.x1;
    mX2 = s.x2;
    mY1 = s.y1;
    mY2 = s.y2;
    mOut = s.y1;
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
