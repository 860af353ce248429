#pragma once

#include <algorithm>
#include <cmath>

// Two one-pole stages on the mean rectified input, with a feedback of the
// second stage into the first; a sine of amplitude A reads about A.
class VuBallistics
{
public:
  void Setup(double window, double offset, double fs)
  {
    mVuCoef = (1.0 - std::exp(-6.283185307179586 / window / fs)) * 0.5;
    mVuScale = 2.356194490192345;
    mVuGain = -offset > -144.0 ? std::exp(-offset * 0.11512925464970228) : 0.0;
    Reset();
  }

  void Reset()
  {
    mStage1 = 0.0;
    mStage2 = 0.0;
    mVuOut = 0.0;
  }

  void Process(double a, double b)
  {
    const double x = (std::fabs(b) + std::fabs(a)) * 0.5 + 1e-15 - mStage2 * 0.49751243781094534;
    const double t = (x - mStage1) * mVuCoef + mStage1;
    mStage1 = std::max(t, 0.0);
    const double u = (t - mStage2) * mVuCoef + mStage2;
    mStage2 = std::max(u, 0.0);
    mVuOut = mStage2;
  }

  double GetValue() const { return mVuScale * mVuOut * mVuGain; }
  double GetStage2() const { return mStage2; }

private:
  double mStage1 = 0.0;
  double mStage2 = 0.0;
  double mVuOut = 0.0;
  double mVuCoef = 0.0;
  double mVuScale = 2.356194490192345;
  double mVuGain = 1.0;
};
