/*
 * Reproduces the saturator sample by sample for comparison. The constructor copies every state
 * field of a Saturator, so both continue from the same point. In classic mode, Process shapes the
 * sample with a clamped sine. In the other modes, the even and odd amounts drift toward random
 * targets that are redrawn every mDriftPeriod samples, and ProcessStages chains up to five
 * transfer stages before a filter whose state persists between calls. Extended precision swaps
 * only the crisp transfer for a long double one.
 */
#pragma once
// The saturator as it ran before blocks and vector kernels: one sample at a time through the C
// library. Tests compare the engine's saturator and chain with it.
#include <cmath>

#include "engine/Saturator.h"
#include "platform/os/Rand.h"

class ReferenceSaturator
{
public:
  // kExtended evaluates crisp's curves in long double: the yardstick for the digits the double
  // quotient loses.
  enum Precision
  {
    kAsBefore,
    kExtended
  };

  // Takes over a saturator's state, so both go on from the same point.
  explicit ReferenceSaturator(const Saturator& s, Precision precision = kAsBefore)
    : mExtended(precision == kExtended), mFilterPole(s.mFilterPole), mFilterGain(s.mFilterGain), mFilterLp1(s.mFilterLp1), mFilterLp2(s.mFilterLp2),
      mFilterHp(s.mFilterHp), mFilterAvg1(s.mFilterAvg1), mFilterAvg2(s.mFilterAvg2), mClassicOdd(s.mClassicOdd),
      mClassicK(s.mClassicK), mClassicSinK(s.mClassicSinK), mOddDrift(s.mOddDrift), mEvenDrift(s.mEvenDrift),
      mDriftPeriod(s.mDriftPeriod), mDriftCounter(s.mDriftCounter), mEvenTarget(s.mEvenTarget),
      mOddTarget(s.mOddTarget), mFluctuation(s.mFluctuation), mEven(s.mEven), mOdd(s.mOdd), mMode(s.mMode),
      mStages(s.mStages)
  {
  }

  double Process(double x)
  {
    if (mMode == kSatClassic)
    {
      // The negated test also passes NaN amounts straight through.
      if (!(mClassicOdd > 0.0)) return x;
      double c = x < 1.0 ? x : 1.0;
      c = c > -1.0 ? c : -1.0;
      return Clamp(std::sin(mClassicK * c) / mClassicSinK);
    }
    // The counter is pre-incremented. With a period of 4, new targets are drawn on the 4th, 8th
    // and later calls, and the counter returns to 0 each time.
    if (++mDriftCounter >= mDriftPeriod)
    {
      mDriftCounter = 0;
      mEvenTarget = Draw();
      // The even target takes the earlier os::Rand value, and the odd target takes the next one.
      mOddTarget = Draw();
    }
    const double yE = mEvenDrift.Step(mEvenTarget);
    const double yO = mOddDrift.Step(mOddTarget);
    const double depth = mFluctuation * 0.01;
    // Amounts and fluctuation are percentages. Even 50, fluctuation 20 and yE 0.5 give e = 0.5 -
    // 0.2 * 0.5 = 0.4; a negative result is held at 0.
    const double e = mEven * 0.01 - depth * yE;
    const double o = mOdd * 0.01 - depth * yO;
    return ProcessStages(x, e > 0.0 ? e : 0.0, o > 0.0 ? o : 0.0);
  }

  int DriftCounter() const { return mDriftCounter; }

private:
  static constexpr double kPi = 3.141592653589793;

  static double Draw() { return static_cast<double>(os::Rand()) / 32767.0; }
  // NaN fails both comparisons and comes out as NaN, which is why stage results go through
  // ZeroIfNaN.
  static double Clamp(double v)
  {
    const double lo = v < -1.0 ? -1.0 : v;
    return 1.0 < lo ? 1.0 : lo;
  }
  static double ZeroIfNaN(double v) { return std::isnan(v) ? 0.0 : v; }

  double ProcessStages(double x, double even, double odd)
  {
    // With nothing to add, the input returns unclamped and the filter state is left untouched.
    if (!(even > 0.0) && !(odd > 0.0)) return x;
    const double g = Clamp(x);
    auto transfer = [&](double x) {
      return mExtended && mMode == kSatCrisp ? CrispExtended(x, even, odd) : Transfer(x, even, odd, mMode);
    };
    double y = ZeroIfNaN(transfer(Clamp(g + 0.0)));
    // Stage n runs only when mStages is at least n, and each stage feeds back the clamped dry
    // input g. With mStages 3, three transfers run.
    for (int n = 2; n <= 5; ++n)
      if (mStages >= n) y = ZeroIfNaN(transfer(Clamp(y + g)));
    // A one-pole low-pass removes the slow part, three two-tap averages smooth the rest, and a
    // second one-pole takes out its low end. The dry signal is then added back. Each average reads
    // its old state before that state is overwritten.
    mFilterLp1 = mFilterGain * y + mFilterPole * mFilterLp1;
    const double hp = y - mFilterLp1;
    const double a1 = (mFilterHp + hp) * 0.5;
    mFilterHp = hp;
    const double a2 = (a1 + mFilterAvg1) * 0.5;
    mFilterAvg1 = a1;
    const double v = (a2 + mFilterAvg2) * 0.5;
    mFilterAvg2 = a2;
    mFilterLp2 = mFilterPole * mFilterLp2 + mFilterGain * v;
    return Clamp(v - mFilterLp2 + g);
  }

  static double Transfer(double x, double even, double odd, int mode)
  {
    switch (mode)
    {
    case kSatClean: return x * x * x * odd + x * x * even;
    case kSatWarm:
    {
      // The 1e-7 offset keeps sin(xo + xo) from being zero at x = 0, where the quotient would be
      // 0/0.
      const double xo = x + 1e-7;
      const double e = (std::sin(xo) / std::sin(xo + xo) - 0.5) * even;
      const double o = (std::sin(xo * kPi * 0.5) / std::sin(1.5707963267948966) - xo) * odd;
      return o + e;
    }
    case kSatCrisp:
    {
      const double xo = x + 1e-7;
      // 2 / (exp(-2t) + 1) - 1 equals tanh(t). So a, b and c are tanh of xo·pi/2, xo·pi and pi/2,
      // as in CrispExtended, and the offset keeps b away from zero.
      const double a = 2.0 / (std::exp(xo * kPi * 0.5 * -2.0) + 1.0) - 1.0;
      const double b = 2.0 / (std::exp((xo + xo) * kPi * 0.5 * -2.0) + 1.0) - 1.0;
      const double c = 2.0 / (std::exp(-kPi) + 1.0) - 1.0;
      return (a / c - xo) * odd + (a / b - 0.5) * even;
    }
    default: return 0.0;
    }
  }

  // Crisp's formula above from the same double input, with tanh in long double.
  static double CrispExtended(double x, double even, double odd)
  {
    // The offset is added in double before widening, so both paths start from the same rounded
    // input.
    const long double xo = x + 1e-7;
    const long double z = xo * static_cast<long double>(kPi) * 0.5L;
    const long double a = std::tanh(z);
    const long double b = std::tanh(z + z);
    const long double c = std::tanh(static_cast<long double>(kPi) * 0.5L);
    return static_cast<double>((a / c - xo) * odd + (a / b - 0.5L) * even);
  }

  bool mExtended;
  double mFilterPole, mFilterGain, mFilterLp1, mFilterLp2, mFilterHp, mFilterAvg1, mFilterAvg2;
  double mClassicOdd, mClassicK, mClassicSinK;
  OnePoleSmoother mOddDrift, mEvenDrift;
  int32_t mDriftPeriod, mDriftCounter;
  double mEvenTarget, mOddTarget, mFluctuation, mEven, mOdd;
  int32_t mMode, mStages;
};
