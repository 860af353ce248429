#include <algorithm>
#include <cmath>

#include "plugin/Ombrelnogpu.h"

int Ombrelnogpu::InitDsp()
{
  os::LockGuard lock(mProcessLock);

  // A rate or block size no host can run at leaves the engine as it was.
  if (!(mLastSampleRate > 0.0) || !std::isfinite(mLastSampleRate) || mLastBlockSize < 1) return mProcessingLatency;

  const int factor = OversamplingIndexToFactor(mOSMode);
  mOversampler.Init(factor, 4, mLastSampleRate, mLastBlockSize, 4, 2, 2);
  const double fs = mLastSampleRate * factor;

  for (Clipper& clipper : mClippers) clipper.mK = 6.0 / std::log(2.0);
  SetupClippers();

  for (Saturator& saturator : mSaturators) saturator.Reset(fs);
  UpdateSaturationParams();

  for (DelayLine& delay : mLatencyDelays)
  {
    delay.Allocate(2048);
    delay.SetDelay(0);
  }

  SetUpMeters(fs);

  // An attack time of 0: the held value jumps to each new maximum.
  mClipEnvelope.SetInverted(true);
  mClipEnvelope.Clear();
  mClipEnvelope.mAttackCoef = 0.0;
  mClipEnvelope.mReleaseCoef = std::pow(10.0, -1.0 / (0.1 * fs));
  mClipEnvelope.mHoldSamples = static_cast<int32_t>(3.0 * fs);

  mMeterInterval.mCounter = 0;
  mBypassFade.mState = 0.0;
  // At least one frame, so that rates below 50 Hz cannot divide by zero.
  mMeterInterval.mInterval = std::max(1, static_cast<int>(0.02 * fs));
  mBypassFade.mCoef = std::pow(10.0, -1.0 / (0.05 * fs));

  mProcessingLatency = GetOversamplingLatency();
  return mProcessingLatency;
}

void Ombrelnogpu::SetupClippers()
{
  os::LockGuard lock(mProcessLock);
  const double ceiling = mClipCeiling;
  for (Clipper& clipper : mClippers) clipper.Setup(0.0, ceiling, 0.0);
}

void Ombrelnogpu::UpdateSaturationParams()
{
  // A block must never see half a setting: switching from classic with odd 0 would otherwise
  // divide by a sine that is still 0.
  os::LockGuard lock(mProcessLock);
  for (Saturator& saturator : mSaturators)
    saturator.SetParams(mSatFluctuation, mSatDriveEven, mSatDriveOdd, mSatMode, mSatStages);
}

int Ombrelnogpu::GetOversamplingLatency() const { return mOversampler.GetLatency(); }
