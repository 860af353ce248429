#include "engine/Saturator.h"

#include <cmath>

#include "platform/os/Rand.h"

namespace
{
constexpr double kPi = 3.141592653589793;

// The next value of this thread's generator as a fraction 0..1.
double Draw() { return static_cast<double>(os::Rand()) / 32767.0; }

// max first, then min: a NaN passes through.
double Clamp(double v)
{
  const double lo = v < -1.0 ? -1.0 : v;
  return 1.0 < lo ? 1.0 : lo;
}

double ZeroIfNaN(double v) { return std::isnan(v) ? 0.0 : v; }
} // namespace

void Saturator::Reset(double sampleRate)
{
  mSampleRate = sampleRate;
  mFilterPole = 0.999;
  mFilterGain = 1.0 - 0.999;
  mFilterLp1 = mFilterLp2 = mFilterHp = mFilterAvg1 = mFilterAvg2 = 0.0;
  mClassicDivisor = 200.0;
  mClassicOdd = 0.0;
  mClassicK = 0.0;
  mClassicSinK = std::sin(0.0);
  const double coef = std::exp(-6.283185307179586 / (sampleRate * 0.4));
  mOddDrift.Setup(coef);
  mEvenDrift.Setup(coef);
  mDriftCounter = 0;
  mDriftPeriod = static_cast<int32_t>(sampleRate * 0.2);
  mEvenTarget = Draw();
  mOddTarget = Draw();
  mFluctuation = 0.0;
  mEven = 0.0;
  mOdd = 0.0;
  mMode = kSatClean;
  mStages = 1;
}

void Saturator::SetParams(double fluctuation, double evenPercent, double oddPercent, int mode, int stages)
{
  mFluctuation = fluctuation;
  mEven = std::pow(evenPercent / 100.0, 3.0) * 100.0;
  mClassicOdd = oddPercent;
  mMode = mode;
  mStages = stages;
  mOdd = std::pow(oddPercent / 100.0, 3.0) * 100.0;
  mClassicK = oddPercent / mClassicDivisor * kPi;
  mClassicSinK = std::sin(mClassicK);
}

double Saturator::Process(double x)
{
  if (mMode == kSatClassic)
  {
    if (!(mClassicOdd > 0.0)) return x;
    // min first: a NaN input becomes 1.
    double c = x < 1.0 ? x : 1.0;
    c = c > -1.0 ? c : -1.0;
    return Clamp(std::sin(mClassicK * c) / mClassicSinK);
  }

  if (++mDriftCounter >= mDriftPeriod)
  {
    mDriftCounter = 0;
    mEvenTarget = Draw();
    mOddTarget = Draw();
  }
  const double yE = mEvenDrift.Step(mEvenTarget);
  const double yO = mOddDrift.Step(mOddTarget);
  const double depth = mFluctuation * 0.01;
  const double e = mEven * 0.01 - depth * yE;
  const double o = mOdd * 0.01 - depth * yO;
  return ProcessStages(x, e > 0.0 ? e : 0.0, o > 0.0 ? o : 0.0, mMode, mStages, true);
}

double Saturator::ProcessStages(double x, double even, double odd, int mode, int stages, bool filterOn)
{
  if (!(even > 0.0) && !(odd > 0.0)) return x;

  const double g = Clamp(x);
  double y = ZeroIfNaN(Transfer(Clamp(g + 0.0), even, odd, mode));
  for (int n = 2; n <= 5; ++n)
    if (stages >= n) y = ZeroIfNaN(Transfer(Clamp(y + g), even, odd, mode));

  double h = y;
  if (filterOn)
  {
    // DC blocker, three 2-tap averages, DC blocker.
    mFilterLp1 = mFilterGain * y + mFilterPole * mFilterLp1;
    const double hp = y - mFilterLp1;
    const double a1 = (mFilterHp + hp) * 0.5;
    mFilterHp = hp;
    const double a2 = (a1 + mFilterAvg1) * 0.5;
    mFilterAvg1 = a1;
    const double v = (a2 + mFilterAvg2) * 0.5;
    mFilterAvg2 = a2;
    mFilterLp2 = mFilterPole * mFilterLp2 + mFilterGain * v;
    h = v - mFilterLp2;
  }
  return Clamp(h + g);
}

double Saturator::Transfer(double x, double even, double odd, int mode)
{
  switch (mode)
  {
  case kSatClean:
    return x * x * x * odd + x * x * even;
  case kSatWarm:
  {
    // The offset keeps the even quotient away from 0/0 at x = 0.
    const double xo = x + 1e-7;
    const double e = (std::sin(xo) / std::sin(xo + xo) - 0.5) * even;
    const double o = (std::sin(xo * kPi * 0.5) / std::sin(1.5707963267948966) - xo) * odd;
    return o + e;
  }
  case kSatCrisp:
  {
    const double xo = x + 1e-7;
    const double a = 2.0 / (std::exp(xo * kPi * 0.5 * -2.0) + 1.0) - 1.0;
    const double b = 2.0 / (std::exp((xo + xo) * kPi * 0.5 * -2.0) + 1.0) - 1.0;
    const double c = 2.0 / (std::exp(-kPi) + 1.0) - 1.0;
    const double e = (a / b - 0.5) * even;
    const double o = (a / c - xo) * odd;
    return o + e;
  }
  default:
    return 0.0;
  }
}
