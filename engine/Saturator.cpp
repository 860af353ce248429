/*
 * Processes samples for Saturator: Reset sets the rate-dependent state, SetParams turns
 * percentages into amounts, and Process cuts a stream into kMaxBlock pieces, stepping the drift
 * before each ProcessBlock. Classic mode goes to the sine kernel; the other modes go to RunStages,
 * which runs the vector stage kernel into mStaged and then the harmonic filter and dry sum sample
 * by sample, keeping the filter state between blocks.
 */
#include "engine/Saturator.h"

#include <cmath>
#include <numbers>

#include "platform/os/Rand.h"

namespace
{
constexpr double kPi = std::numbers::pi;

// The next value of this thread's generator as a fraction 0..1.
double Draw() { return static_cast<double>(os::Rand()) / 32767.0; }

// max first, then min: a NaN passes through.
double Clamp(double v)
{
  // Comparisons with NaN are false, so a NaN keeps its value through both lines and Clamp(NaN) is
  // NaN.
  const double lo = v < -1.0 ? -1.0 : v;
  return 1.0 < lo ? 1.0 : lo;
}

// 1 / tanh(pi/2), tanh written as 2 / (exp(-2z) + 1) - 1 like the crisp curve itself.
const double kCrispOddScale = 1.0 / (2.0 / (std::exp(-kPi) + 1.0) - 1.0);
} // namespace

void Saturator::Reset(double sampleRate)
{
  mKernels = saturatorKernels(simd::defaultSimdPath());
  mSampleRate = sampleRate;
  mFilterPole = 0.999;
  mFilterGain = 1.0 - 0.999;
  mFilterLp1 = mFilterLp2 = mFilterHp = mFilterAvg1 = mFilterAvg2 = 0.0;
  mClassicDivisor = 200.0;
  mClassicOdd = 0.0;
  mClassicK = 0.0;
  mClassicSinK = std::sin(0.0);
  const double coef = std::exp(-2.0 * kPi / (sampleRate * 0.4));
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
  // Cubed: 50 percent gives 0.5^3 * 100 = 12.5, an eighth of the full amount.
  mEven = std::pow(evenPercent / 100.0, 3.0) * 100.0;
  mClassicOdd = oddPercent;
  mMode = mode;
  mStages = stages;
  mOdd = std::pow(oddPercent / 100.0, 3.0) * 100.0;
  // Odd 100 gives K = pi/2 and sin K = 1; odd 0 gives sin K = 0, which ProcessBlock bypasses
  // before the kernel divides by it.
  mClassicK = oddPercent / mClassicDivisor * kPi;
  mClassicSinK = std::sin(mClassicK);
}

double Saturator::Process(double x)
{
  double y;
  Process(&x, &y, 1);
  return y;
}

void Saturator::Process(const double* in, double* out, int n)
{
  for (int pos = 0; pos < n; pos += kMaxBlock)
  {
    const int len = n - pos < kMaxBlock ? n - pos : kMaxBlock;
    // Fills mEvenAt and mOddAt for len samples, which ProcessBlock then reads.
    StepDrift(len);
    ProcessBlock(in + pos, out + pos, len);
  }
}

void Saturator::StepDrift(int n)
{
  for (int i = 0; i < n; ++i)
    StepDriftAt(i);
}

void Saturator::StepDrift(Saturator& first, Saturator& second, int n)
{
  for (int i = 0; i < n; ++i)
  {
    first.StepDriftAt(i);
    second.StepDriftAt(i);
  }
}

inline void Saturator::StepDriftAt(int i)
{
  // Classic mode returns before any draw, so it takes nothing from this thread's generator.
  if (mMode == kSatClassic)
    return;
  if (++mDriftCounter >= mDriftPeriod)
  {
    mDriftCounter = 0;
    mEvenTarget = Draw();
    mOddTarget = Draw();
  }
  const double yE = mEvenDrift.Step(mEvenTarget);
  const double yO = mOddDrift.Step(mOddTarget);
  const double depth = mFluctuation * 0.01;
  // Fluctuation only lowers the amounts: depth 0.5, mEven 12.5 and a smoothed 0.6 give 0.125 - 0.3
  // = -0.175, floored to 0 below.
  const double e = mEven * 0.01 - depth * yE;
  const double o = mOdd * 0.01 - depth * yO;
  mEvenAt[i] = e > 0.0 ? e : 0.0;
  mOddAt[i] = o > 0.0 ? o : 0.0;
}

void Saturator::ProcessBlock(const double* in, double* out, int n)
{
  if (mMode == kSatClassic)
  {
    // Also true for NaN; with no odd amount the samples pass unchanged.
    if (!(mClassicOdd > 0.0))
    {
      if (out != in)
        for (int i = 0; i < n; ++i)
          out[i] = in[i];
      return;
    }
    SaturatorKernelArgs a;
    // ForBlock still reads even and odd for a partial last group, so they point at valid samples.
    a.in = a.even = a.odd = in;
    a.out = out;
    a.n = n;
    a.mode = kSatClassic;
    a.classicK = mClassicK;
    a.classicSinK = mClassicSinK;
    mKernels.stages(a);
    return;
  }
  RunStages(in, out, n, mMode, mStages, true);
}

double Saturator::ProcessStages(double x, double even, double odd, int mode, int stages, bool filterOn)
{
  // Only index 0 is set; RunStages with n = 1 reads no further.
  mEvenAt[0] = even;
  mOddAt[0] = odd;
  double y;
  RunStages(&x, &y, 1, mode, stages, filterOn);
  return y;
}

double Saturator::Transfer(double x, double even, double odd, int mode)
{
  double y;
  SaturatorKernelArgs a;
  a.in = &x;
  a.even = &even;
  a.odd = &odd;
  a.out = &y;
  a.n = 1;
  a.mode = mode;
  a.crispOddScale = kCrispOddScale;
  saturatorKernels(simd::defaultSimdPath()).transfer(a);
  return y;
}

void Saturator::RunStages(const double* in, double* out, int n, int mode, int stages, bool filterOn)
{
  SaturatorKernelArgs a;
  a.in = in;
  a.even = mEvenAt.data();
  a.odd = mOddAt.data();
  // Staged output goes to mStaged rather than out, because in may be out and in[i] is still needed
  // for the dry sum.
  a.out = mStaged.data();
  a.n = n;
  a.mode = mode;
  a.stages = stages;
  a.crispOddScale = kCrispOddScale;
  mKernels.stages(a);

  // The filter's state in locals: stores to out cannot then force it through memory each sample.
  double lp1 = mFilterLp1, lp2 = mFilterLp2, hpPrev = mFilterHp, avg1 = mFilterAvg1, avg2 = mFilterAvg2;
  const double pole = mFilterPole, gain = mFilterGain;
  for (int i = 0; i < n; ++i)
  {
    const double x = in[i];
    // Both amounts at zero: the sample passes untouched and the filter holds still.
    if (!(mEvenAt[i] > 0.0) && !(mOddAt[i] > 0.0))
    {
      out[i] = x;
      continue;
    }
    const double y = mStaged[i];
    double h = y;
    if (filterOn)
    {
      // DC blocker, three 2-tap averages, DC blocker.
      lp1 = gain * y + pole * lp1;
      const double hp = y - lp1;
      const double a1 = (hpPrev + hp) * 0.5;
      hpPrev = hp;
      const double a2 = (a1 + avg1) * 0.5;
      avg1 = a1;
      const double v = (a2 + avg2) * 0.5;
      avg2 = a2;
      lp2 = pole * lp2 + gain * v;
      h = v - lp2;
    }
    // Dry input and sum are each clamped: x = 0.9 and h = 0.3 give 1.2, clamped to 1.
    out[i] = Clamp(h + Clamp(x));
  }
  // Written back so the next block continues the filter where this one stopped.
  mFilterLp1 = lp1;
  mFilterLp2 = lp2;
  mFilterHp = hpPrev;
  mFilterAvg1 = avg1;
  mFilterAvg2 = avg2;
}
