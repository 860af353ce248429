#include "plugin/Ombrelnogpu.h"

namespace
{
constexpr int kSelectBoth = 0, kSelectLeft = 1, kSelectRight = 2;
} // namespace

void Ombrelnogpu::SetUpMeters(double processingRate)
{
  for (auto& meter : mMeters) meter.SetMeterType(mMeterMode, processingRate);
}

void Ombrelnogpu::FeedMeterPair(LevelMeter& first, LevelMeter& second, const double* l, const double* r, int n,
                                bool stereo)
{
  if (mMeterDisplayMode == kMeterDisplayInOut)
  {
    first.ProcessBlock(l, r, n, stereo ? kSelectBoth : kSelectLeft);
    return;
  }
  first.ProcessBlock(l, l, n, kSelectLeft);
  if (stereo) second.ProcessBlock(r, r, n, kSelectRight);
}

void Ombrelnogpu::FeedInputMeters(const double* l, const double* r, int n, bool stereo)
{
  FeedMeterPair(mMeters[0], mMeters[1], l, r, n, stereo);
}

void Ombrelnogpu::FeedOutputMeters(const double* l, const double* r, int n, bool stereo)
{
  FeedMeterPair(mMeters[2], mMeters[3], l, r, n, stereo);
}

double Ombrelnogpu::ProcessingRate() const { return OversamplingIndexToFactor(mOSMode) * mLastSampleRate.load(); }

void Ombrelnogpu::ChangeMeterType(int meterType)
{
  // The new buffers (megabytes for "EBU SL" at high rates) are built before the lock and the old
  // ones freed after it, so a block never waits on an allocation. A reset or oversampling switch
  // on another thread may change the rate meanwhile: then build again for the new rate. A later
  // change of the type makes this one moot.
  for (;;)
  {
    const double rate = ProcessingRate();
    std::array<LevelMeterSetup, 4> setups;
    for (auto& setup : setups) setup = LevelMeterSetup::ForMeterType(meterType, rate);
    os::LockGuard lock(mProcessLock);
    if (mMeterMode != meterType) return;
    if (rate != ProcessingRate()) continue;
    for (size_t i = 0; i < mMeters.size(); ++i) mMeters[i].Apply(setups[i]);
    return;
  }
}

void Ombrelnogpu::ResetMeters()
{
  os::LockGuard lock(mProcessLock);
  for (auto& meter : mMeters)
  {
    meter.Reset();
    meter.mEnvelope.mValue = 0.0;
    meter.mEnvelope.mMax = 0.0;
    meter.mEnvelope.mPhase = 0;
  }
}
