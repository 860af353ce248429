#include "tools/render/RenderLoop.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace render
{
namespace
{
double Peak(const double* samples, size_t n, double peak)
{
  for (size_t i = 0; i < n; ++i) peak = std::fmax(peak, std::fabs(samples[i]));
  return peak;
}
} // namespace

bool RunRender(AudioSource& source, Renderer& plug, SoundFileWriter& writer, int latency, bool align,
               Progress& progress, const std::atomic<bool>& stop, LoopResult& result, std::string& error)
{
  const int channels = source.Channels();
  const int64_t block = plug.BlockSize();
  std::vector<double> in(static_cast<size_t>(block * channels)), out(in.size());
  int64_t skip = align ? latency : 0;
  int64_t tail = align ? latency : 0;
  bool ended = false;
  result = LoopResult{};

  // With oversampling the plug-in outputs whole silent blocks while its resamplers fill, the
  // first block at least: silence fed first fills them, so the input's first samples come out.
  if (latency > 0)
  {
    std::fill(in.begin(), in.end(), 0.0);
    for (int64_t left = block * (latency / block + 2); left > 0; left -= block)
      plug.Process(in.data(), out.data(), static_cast<int>(std::min(left, block)));
  }

  while (!ended || tail > 0)
  {
    if (stop.load()) break;
    int64_t n = 0;
    if (!ended)
    {
      n = source.Read(in.data(), block);
      if (n < 0 && result.framesIn == 0)
      {
        error = "cannot read the input's samples";
        return false;
      }
      // A decoding error after some frames (a cut-off file) ends the input there.
      n = std::max<int64_t>(n, 0);
      ended = n < block;
      result.framesIn += n;
      result.peakIn = Peak(in.data(), static_cast<size_t>(n * channels), result.peakIn);
    }
    if (ended)
    {
      // Silence after the input carries the latency's last frames out.
      const int64_t pad = std::min(block - n, tail);
      std::fill(in.begin() + n * channels, in.begin() + (n + pad) * channels, 0.0);
      n += pad;
      tail -= pad;
    }
    if (n == 0) break;
    plug.Process(in.data(), out.data(), static_cast<int>(n));

    const int64_t drop = std::min(skip, n);
    skip -= drop;
    const double* keep = out.data() + drop * channels;
    const int64_t kept = n - drop;
    if (kept > 0 && !writer.Write(keep, kept, error)) return false;
    result.framesOut += kept;
    result.peakOut = Peak(keep, static_cast<size_t>(kept * channels), result.peakOut);
    progress.Update(result.framesIn);
  }
  progress.Finish(result.framesIn);
  return true;
}
} // namespace render
