#include <algorithm>

#include "platform/formats/vst2/IPlugVST2.h"
#include "platform/os/FloatControl.h"

namespace iplug
{
void IPlugVST2::EnsureBuffers(int frames)
{
  const auto needed = static_cast<size_t>(std::max(frames, 1));
  if (mInBuffers[0].size() < needed)
  {
    for (auto& b : mInBuffers) b.resize(needed, 0.0);
    for (auto& b : mOutBuffers) b.resize(needed, 0.0);
  }
  mBufferFrames.store(frames, std::memory_order_release);
}

// The host's channels are copied into the double buffers, so the plug-in always sees two valid,
// separate inputs and outputs however the host lays out (or shares) its own. Blocks longer than
// the buffers go through in pieces.
template <class T>
void IPlugVST2::ProcessHostBlock(T** inputs, T** outputs, int frames, bool accumulate)
{
  if (!inputs || !outputs || frames <= 0) return;
  const int nIn = std::clamp(NInChansConnected(), 1, 2);
  const int nOut = std::clamp(NOutChansConnected(), 1, 2);
  for (int c = 0; c < nIn; ++c)
    if (!inputs[c]) return;
  for (int c = 0; c < nOut; ++c)
    if (!outputs[c]) return;

  const os::ScopedFlushDenormals flushDenormals;
  const int piece = mBufferFrames.load(std::memory_order_acquire);
  double* ins[2] = {mInBuffers[0].data(), mInBuffers[1].data()};
  double* outs[2] = {mOutBuffers[0].data(), mOutBuffers[1].data()};
  for (int start = 0; start < frames; start += piece)
  {
    const int n = std::min(piece, frames - start);
    for (int c = 0; c < 2; ++c)
    {
      const T* src = inputs[std::min(c, nIn - 1)] + start;
      std::copy(src, src + n, ins[c]);
    }
    ProcessBuffers(ins, outs, n);
    for (int c = 0; c < nOut; ++c)
    {
      T* dst = outputs[c] + start;
      if (accumulate)
        for (int i = 0; i < n; ++i) dst[i] += static_cast<T>(outs[c][i]);
      else
        for (int i = 0; i < n; ++i) dst[i] = static_cast<T>(outs[c][i]);
    }
  }
}

template void IPlugVST2::ProcessHostBlock<float>(float**, float**, int, bool);
template void IPlugVST2::ProcessHostBlock<double>(double**, double**, int, bool);
} // namespace iplug
