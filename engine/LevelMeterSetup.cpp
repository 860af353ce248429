#include "engine/LevelMeterSetup.h"

#include <algorithm>
#include <cmath>

#include "engine/EngineTypes.h"
#include "engine/MeterAlgorithm.h"

namespace
{
// pow(base, -1 / (t fs)); a time of 0 gives a coefficient of 0.
double Coef(double t, double base, double fs)
{
  return std::pow(base, -1.0 / (t * fs));
}

struct TypeSetup
{
  double window, attack, hold, release, offset;
  int algorithm;
};

TypeSetup ForType(int meterType)
{
  switch (meterType)
  {
    case kMeterRms: return {0.6, 0, 0, 0, -3, kAlgRms};
    case kMeterEbuMl: return {0.3, 0, 0, 0, 0, kAlgLoudnessMomentary};
    case kMeterEbuSl: return {3.0, 0, 0, 0, 0, kAlgLoudnessShortTerm};
    case kMeterVu: return {0.27, 0, 0, 0, 0, kAlgVu};
    default: return {0, 0, 0.1, 0.3, 0, kAlgPeak};
  }
}
} // namespace

LevelMeterSetup LevelMeterSetup::ForMeterType(int meterType, double fs)
{
  const TypeSetup t = ForType(meterType);
  LevelMeterSetup s = ForConfigure(t.window, t.attack, t.hold, t.release, t.offset, fs, t.algorithm, 0.0);
  s.mSetsEnvelope = true;
  s.mEnvAttackCoef = std::pow(10.0, -1.0 / (fs * 0.0));
  s.mEnvReleaseCoef = std::pow(10.0, -1.0 / (fs * 0.1));
  s.mEnvHoldSamples = static_cast<int32_t>(fs + fs);
  return s;
}

LevelMeterSetup LevelMeterSetup::ForConfigure(double window, double attack, double hold, double release,
                                              double offset, double fs, int algorithm, double preDelay)
{
  LevelMeterSetup s;
  s.mAlgorithm = algorithm;

  // Windows not used by the algorithm still get their default set-up.
  double msSeconds = 0.4, msOverlap = 0.75;
  bool msHalve = false;
  double maSeconds = 0.3, maOverlap = 0.75;
  double vuWindow = 0.23;

  switch (algorithm)
  {
    case kAlgMeanSquare:
    case kAlgRms:
      s.mAttackCoef = Coef(attack, 10.0, fs);
      s.mReleaseCoef = Coef(release, 10.0, fs);
      msSeconds = window;
      msOverlap = 1.0;
      msHalve = algorithm == kAlgRms;
      break;
    case kAlgLoudnessMomentary:
    case kAlgLoudnessShortTerm:
      // Publishes a new loudness about every 100 ms.
      msSeconds = window;
      msOverlap = 1.0 - 100.0 / (window * 1000.0);
      break;
    case kAlgVu:
      vuWindow = window;
      break;
    case kAlgMeanAbs:
      s.mAttackCoef = Coef(attack, 345.0, fs);
      s.mReleaseCoef = Coef(release, 345.0, fs);
      maSeconds = window;
      maOverlap = 1.0;
      break;
    case kAlgPeak:
      s.mAttackCoef = Coef(attack, 10.0, fs);
      s.mReleaseCoef = Coef(release, 10.0, fs);
      break;
    case kAlgFastVu:
      s.mAttackCoef = Coef(attack, 345.0, fs);
      s.mReleaseCoef = Coef(release, 345.0, fs);
      s.mHasFastVu = true;
      s.mFastVu.Setup(0.01, 0.0, fs);
      break;
    default:
      break;
  }
  // Only the window the algorithm reads gets a ring; the other keeps its default shape.
  const bool readsMeanSquare = algorithm == kAlgMeanSquare || algorithm == kAlgRms ||
                               algorithm == kAlgLoudnessMomentary || algorithm == kAlgLoudnessShortTerm;
  if (readsMeanSquare)
    s.mMeanSquare.Setup(msSeconds, msOverlap, fs, msHalve);
  else
    s.mMeanSquare.SetupIdle(msSeconds, msOverlap, fs, msHalve);
  if (algorithm == kAlgMeanAbs)
    s.mMeanAbs.Setup(maSeconds, maOverlap, fs);
  else
    s.mMeanAbs.SetupIdle(maSeconds, maOverlap, fs);
  s.mVu.Setup(vuWindow, 0.0, fs);
  s.mHoldSamples = static_cast<int32_t>(hold * fs);

  // K-weighting: high shelf, then high-pass.
  s.mShelf.Setup(1681.974450955532, 1.25872093023256, 1.0, 1.58486470113086, 0.70717523695542, fs);
  s.mHighPass.Setup(38.13547087611304, 0.0, 0.0, 1.00499489871469, 0.50032703732504, fs);
  // Below about twice the shelf's corner (some 3.4 kHz) its design has a pole outside the unit
  // circle: there the loudness is measured unweighted rather than diverging.
  if (!s.mShelf.IsStable() || !s.mHighPass.IsStable())
  {
    s.mShelf.SetupPassThrough();
    s.mHighPass.SetupPassThrough();
  }

  s.mOffsetGain = -offset > -144.0 ? std::exp(-offset * 0.11512925464970228) : 0.0;

  // A pre-delay line holds the delay and no more (up to a second); with no delay, which is what
  // every meter type asks, there is no line at all and the samples pass through.
  const int32_t d = std::min(static_cast<int32_t>(preDelay / 1000.0 * fs), static_cast<int32_t>(fs));
  if (d > 0)
  {
    s.mPreDelayL.Allocate(d);
    s.mPreDelayR.Allocate(d);
  }
  return s;
}
