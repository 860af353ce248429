/*
 * Audio-side processing: each block goes to the plug-in's callback or, while bypassed, through a
 * two-channel ring that delays the input by the last reported latency. The latency setter only
 * posts the wanted delay. The audio thread, which owns the ring and its write position, applies
 * that delay at its next bypassed block.
 */
#include "platform/iplug/IPlugProcessor.h"

#include <algorithm>
#include <cstring>

namespace iplug
{
IPlugProcessor::IPlugProcessor(int latency)
{
  // Both rings are allocated once at full size, so the audio thread never allocates.
  for (auto& ring : mBypassRing) ring.assign(kMaxBypassDelay, 0.0);
  mLatency.store(latency, std::memory_order_relaxed);
  // The delay is clamped to ring size minus one: a delay equal to the ring size would read the
  // slot just written, which means no delay at all.
  mRequestedBypassDelay.store(std::clamp(latency, 0, kMaxBypassDelay - 1), std::memory_order_relaxed);
}

void IPlugProcessor::ProcessAudioBlock(double** inputs, double** outputs, int nFrames)
{
  for (int c = 0; c < 2; ++c)
    if (outputs[c] != inputs[c]) std::memmove(outputs[c], inputs[c], sizeof(double) * static_cast<size_t>(nFrames));
}

void IPlugProcessor::SetChannelConnections(int nIn, int nOut)
{
  mInConnected.store(std::clamp(nIn, 0, 2), std::memory_order_relaxed);
  mOutConnected.store(std::clamp(nOut, 0, 2), std::memory_order_relaxed);
}

void IPlugProcessor::SetLatency(int samples)
{
  mLatency.store(samples, std::memory_order_release);
  mRequestedBypassDelay.store(std::clamp(samples, 0, kMaxBypassDelay - 1), std::memory_order_relaxed);
  OnLatencyReported(samples);
}

void IPlugProcessor::ProcessBuffers(double** inputs, double** outputs, int nFrames)
{
  if (nFrames <= 0) return;
  if (GetBypassed())
    PassThroughDelayed(inputs, outputs, nFrames);
  else
    ProcessAudioBlock(inputs, outputs, nFrames);
}

void IPlugProcessor::PassThroughDelayed(double** inputs, double** outputs, int nFrames)
{
  const int requested = mRequestedBypassDelay.load(std::memory_order_relaxed);
  // A changed delay resets the write position and zeroes both rings.
  if (requested != mBypassDelay)
  {
    // A new delay starts from silence, as a cleared delay line does.
    mBypassDelay = requested;
    mBypassWritePos = 0;
    for (auto& ring : mBypassRing) std::fill(ring.begin(), ring.end(), 0.0);
  }
  const int nIn = std::max(1, NInChansConnected());
  const int size = kMaxBypassDelay;
  for (int i = 0; i < nFrames; ++i)
  {
    // Example: delay 3 at write position 1 reads (1 - 3 + 16384) % 16384 = 16382.
    const int readPos = (mBypassWritePos - mBypassDelay + size) % size;
    for (int c = 0; c < 2; ++c)
    {
      // With one input connected, both outputs read input 0, so a mono input feeds both channels.
      const double in = inputs[std::min(c, nIn - 1)][i];
      mBypassRing[c][mBypassWritePos] = in;
      outputs[c][i] = mBypassRing[c][readPos];
    }
    mBypassWritePos = (mBypassWritePos + 1) % size;
  }
}
} // namespace iplug
