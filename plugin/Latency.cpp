#include "platform/iplug/SampleRateLimit.h"
#include "plugin/Ombrelnogpu.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int kLatencyDelaySize = 2048;

// Hosts that must hear of a new latency inside the parameter change itself.
bool PushesLatencyAtOnce(int host, iplug::EAPI api)
{
  switch (host)
  {
    case kHostFLStudio:
    case kHostLogicPro:
    case kHostGarageband:
    case kHostStudioOne:
    case kHostWaveform:
    case kHostSadie: return true;
    case kHostAbletonLive: return api == iplug::kAPIVST2;
    default: return false;
  }
}
} // namespace

void IExtPDCHandler::ApplyPDCLatency(iplug::IPlugAPIBase& plugin, int latency)
{
  if (plugin.GetHost() == kHostUnidentified) return;
  plugin.SetLatency(latency);
}

void Ombrelnogpu::RunLatencyTail()
{
  const int latency = GetOversamplingLatency();
  mProcessingLatency = latency;
  if (latency != GetLatency())
  {
    os::LockGuard lock(mProcessLock);
    for (auto& delay : mLatencyDelays)
      if (delay.GetDelay() != latency) delay.SetDelay(std::min(latency, kLatencyDelaySize));
  }
  mMeterRefresh.Raise();
  mPDCLatency = latency;
  if (PushesLatencyAtOnce(GetHost(), GetAPI()) && latency != GetLatency()) ApplyPDCLatency(*this, latency);
}

void Ombrelnogpu::OnProcessorReset()
{
  const double rate = GetSampleRate();
  const int blockSize = GetBlockSize();
  // A rate of 0, a NaN or an empty block would divide by zero in the set-up, and a rate beyond
  // the limit would size the meters' windows to gigabytes: keep what we have.
  if (!std::isfinite(rate) || rate < 1.0 || rate > iplug::kMaxSampleRate || blockSize < 1) return;

  // The new rate and block size, the set-up for them and the latency push stay together: a
  // reset on another thread waits. The set-up takes mProcessLock only to swap itself in, and the
  // push, whatever the host does with it, comes after.
  const std::lock_guard<std::recursive_mutex> serial(mReconfigureLock);
  if (rate == mLastSampleRate && blockSize == mLastBlockSize) return;
  mLastSampleRate = rate;
  mLastBlockSize = blockSize;
  InitDsp();
  mPDCLatency = mProcessingLatency.load();
  if (mPDCLatency != GetLatency()) ApplyPDCLatency(*this, mPDCLatency);
}
