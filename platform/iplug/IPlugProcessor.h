#pragma once

#include <atomic>
#include <vector>

#include "platform/iplug/IPlugConstants.h"

namespace iplug
{
// The audio side of the framework: rate, block size, channel connections, latency and the
// framework's own bypass pass-through.
class IPlugProcessor
{
public:
  explicit IPlugProcessor(int latency);
  virtual ~IPlugProcessor() = default;

  // The plug-in's block callback. Both output pointers are always valid.
  virtual void ProcessAudioBlock(double** inputs, double** outputs, int nFrames);
  virtual void OnProcessorReset() {}
  // Nothing calls it; a plug-in may override it.
  virtual double GetTailSize() const { return 0.0; }

  // Called by the format layer for each block: the plug-in's callback, or while the host
  // bypasses the plug-in, the input copied to the output delayed by the reported latency.
  void ProcessBuffers(double** inputs, double** outputs, int nFrames);

  double GetSampleRate() const { return mSampleRate.load(std::memory_order_relaxed); }
  int GetBlockSize() const { return mBlockSize.load(std::memory_order_relaxed); }
  void SetSampleRate(double rate) { mSampleRate.store(rate, std::memory_order_relaxed); }
  void SetBlockSize(int size) { mBlockSize.store(size, std::memory_order_relaxed); }

  int NInChansConnected() const { return mInConnected.load(std::memory_order_relaxed); }
  int NOutChansConnected() const { return mOutConnected.load(std::memory_order_relaxed); }
  void SetChannelConnections(int nIn, int nOut);

  // The latency setter: stores the reported latency, tells the host, and re-sets the delay of the
  // bypass pass-through (applied by the audio thread at its next bypassed block). A format layer
  // may publish the value to its host first; a thread that reads the new value here then sees
  // that too.
  virtual void SetLatency(int samples);
  int GetLatency() const { return mLatency.load(std::memory_order_acquire); }

  void SetBypassed(bool bypassed) { mBypassed.store(bypassed, std::memory_order_relaxed); }
  bool GetBypassed() const { return mBypassed.load(std::memory_order_relaxed); }

protected:
  virtual void OnLatencyReported(int /*samples*/) {}

private:
  void PassThroughDelayed(double** inputs, double** outputs, int nFrames);

  std::atomic<double> mSampleRate{kDefaultSampleRate};
  std::atomic<int> mBlockSize{kDefaultBlockSize};
  std::atomic<int> mInConnected{2};
  std::atomic<int> mOutConnected{2};
  std::atomic<int> mLatency{0};
  std::atomic<bool> mBypassed{false};

  // Owned by the audio thread; the latency setter only posts the requested delay.
  std::atomic<int> mRequestedBypassDelay{0};
  int mBypassDelay = 0;
  int mBypassWritePos = 0;
  std::vector<double> mBypassRing[2];
};
} // namespace iplug
