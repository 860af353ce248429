#include "plugin/Ombrelnogpu.h"

namespace
{
constexpr int kSelectBoth = 0, kSelectLeft = 1, kSelectRight = 2;
} // namespace

void Ombrelnogpu::FeedMeterPair(LevelMeter& first, LevelMeter& second, const double* l, const double* r, int n,
                                bool stereo)
{
  if (mMeterDisplayMode == kMeterDisplayInOut)
  {
    first.ProcessBlock(l, r, n, stereo ? kSelectBoth : kSelectLeft);
    return;
  }
  if (stereo)
    LevelMeter::ProcessBlockPair(first, l, l, kSelectLeft, second, r, r, kSelectRight, n);
  else
    first.ProcessBlock(l, l, n, kSelectLeft);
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
  // ones freed after it. A reset or oversampling switch may change the rate meanwhile: then they
  // are built again for the new rate. A later change of the type makes this one moot.
  struct PreparedMeters
  {
    double rate;
    std::array<LevelMeterSetup, 4> setups;
  };
  Reconfigure(
    [&] {
      auto prepared = std::make_unique<PreparedMeters>();
      prepared->rate = ProcessingRate();
      for (auto& setup : prepared->setups) setup = LevelMeterSetup::ForMeterType(meterType, prepared->rate);
      return prepared;
    },
    [&](PreparedMeters& prepared) {
      if (mMeterMode != meterType) return true;
      if (prepared.rate != ProcessingRate()) return false;
      for (size_t i = 0; i < mMeters.size(); ++i) mMeters[i].Apply(prepared.setups[i]);
      return true;
    });
}

void Ombrelnogpu::ResetMeters()
{
  // New zeroed buffers rather than clearing the old ones, which would take milliseconds under
  // the lock for the long windows.
  ChangeMeterType(mMeterMode);
}
