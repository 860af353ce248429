#include "plugin/Ombrelnogpu.h"

namespace
{
constexpr int kSelectBoth = 0, kSelectLeft = 1, kSelectRight = 2;

void Feed(LevelMeter& meter, double l, double r, int selector)
{
  meter.Process(l, r, selector);
  meter.mEnvelope.Process(meter.mOffsetGain.load(std::memory_order_relaxed) * meter.mLevel.load(std::memory_order_relaxed));
}
} // namespace

void Ombrelnogpu::SetUpMeters(double processingRate)
{
  for (auto& meter : mMeters) meter.SetMeterType(mMeterMode, processingRate);
}

void Ombrelnogpu::FeedMeterPair(LevelMeter& first, LevelMeter& second, double l, double r, bool stereo)
{
  if (mMeterDisplayMode == kMeterDisplayInOut)
  {
    Feed(first, l, r, stereo ? kSelectBoth : kSelectLeft);
    return;
  }
  Feed(first, l, l, kSelectLeft);
  if (stereo) Feed(second, r, r, kSelectRight);
}

void Ombrelnogpu::FeedInputMeters(double l, double r, bool stereo) { FeedMeterPair(mMeters[0], mMeters[1], l, r, stereo); }

void Ombrelnogpu::FeedOutputMeters(double l, double r, bool stereo) { FeedMeterPair(mMeters[2], mMeters[3], l, r, stereo); }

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
    meter.mEnvelope.Clear();
  }
}
