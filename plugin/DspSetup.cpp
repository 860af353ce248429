#include <algorithm>
#include <cmath>
#include <utility>

#include "plugin/Ombrelnogpu.h"

namespace
{
// The largest oversampling factor the plug-in offers ("4x").
constexpr int kMaxOversampling = 4;
constexpr int kLatencyDelaySize = 2048;
} // namespace

int Ombrelnogpu::InitDsp()
{
  // A rate or block size no host can run at leaves the engine as it was.
  if (!(mLastSampleRate > 0.0) || !std::isfinite(mLastSampleRate) || mLastBlockSize < 1) return mProcessingLatency;

  Reconfigure([this] { return PrepareDsp(CurrentDspSettings()); },
              [this](PreparedDsp& prepared) { return ApplyDsp(prepared); });
  return mProcessingLatency;
}

Ombrelnogpu::DspSettings Ombrelnogpu::CurrentDspSettings() const
{
  return {mLastSampleRate, mLastBlockSize, OversamplingIndexToFactor(mOSMode), mMeterMode};
}

std::unique_ptr<Ombrelnogpu::PreparedDsp> Ombrelnogpu::PrepareDsp(const DspSettings& settings)
{
  auto prepared = std::make_unique<PreparedDsp>();
  prepared->settings = settings;
  if (mOversampler.NeedsRebuild(settings.rate, settings.block))
  {
    prepared->oversampler.Init(settings.factor, kMaxOversampling, settings.rate, settings.block, 4, 2, 2);
    prepared->newOversampler = true;
  }
  else if (mOversampler.Accepts(settings.factor))
  {
    // Not the factor in use, so no block runs these resamplers.
    mOversampler.ResetFor(settings.factor);
  }

  const double fs = settings.rate * settings.factor;
  for (LevelMeterSetup& meter : prepared->meters) meter = LevelMeterSetup::ForMeterType(settings.meterType, fs);
  for (DelayLine& delay : prepared->latencyDelays)
  {
    delay.Allocate(kLatencyDelaySize);
    delay.SetDelay(0);
  }
  return prepared;
}

bool Ombrelnogpu::ApplyDsp(PreparedDsp& prepared)
{
  const DspSettings& settings = prepared.settings;
  if (!(settings == CurrentDspSettings())) return false;

  if (prepared.newOversampler)
    mOversampler.Swap(prepared.oversampler);
  else if (mOversampler.Accepts(settings.factor))
    mOversampler.SelectFactor(settings.factor);
  const double fs = settings.rate * settings.factor;

  for (Clipper& clipper : mClippers) clipper.mK = 6.0 / std::log(2.0);
  SetupClippers();

  for (Saturator& saturator : mSaturators) saturator.Reset(fs);
  UpdateSaturationParams();

  std::swap(mLatencyDelays, prepared.latencyDelays);
  // Fresh meters: measurements, held values and envelopes start from nothing.
  for (size_t i = 0; i < mMeters.size(); ++i) mMeters[i].Apply(prepared.meters[i]);

  // An attack time of 0: the held value jumps to each new maximum.
  mClipEnvelope.SetInverted(true);
  mClipEnvelope.Clear();
  mClipEnvelope.mAttackCoef = 0.0;
  mClipEnvelope.mReleaseCoef = std::pow(10.0, -1.0 / (0.1 * fs));
  mClipEnvelope.mHoldSamples = static_cast<int32_t>(3.0 * fs);

  mMeterInterval.mCounter = 0;
  mBypassFade.mState = mBypass == 1 ? 1.0 : 0.0;
  mBypassFade.mStartAtTarget = true;
  // At least one frame, so that rates below 50 Hz cannot divide by zero.
  mMeterInterval.mInterval = std::max(1, static_cast<int>(0.02 * fs));
  mBypassFade.mCoef = std::pow(10.0, -1.0 / (0.05 * fs));

  mProcessingLatency = GetOversamplingLatency();
  return true;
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
