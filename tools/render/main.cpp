#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/render/AudioFile.h"
#include "tools/render/RenderArgs.h"
#include "tools/render/Renderer.h"

namespace
{
double PeakDb(const render::Audio& audio)
{
  double peak = 0.0;
  for (const auto& ch : audio.channels)
    for (double v : ch) peak = std::fmax(peak, std::fabs(v));
  return peak > 0.0 ? 20.0 * std::log10(peak) : -144.0;
}

int Fail(const std::string& message)
{
  std::fprintf(stderr, "render: %s\n", message.c_str());
  return 1;
}
} // namespace

int main(int argc, char** argv)
{
  const std::vector<std::string> args(argv + 1, argv + argc);
  render::RenderArgs opts;
  std::string error;
  if (!render::ParseArgs(args, opts, error))
  {
    std::fprintf(stderr, "render: %s\n%s", error.c_str(), render::Usage());
    return 2;
  }

  render::Audio in;
  if (opts.input == "-")
  {
    in = render::GenerateTestSignal(opts.rate > 0.0 ? opts.rate : render::kDefaultRate);
  }
  else
  {
    if (!render::ReadAudio(opts.input, in, error)) return Fail(error);
    if (opts.rate > 0.0 && opts.rate != in.rate)
      return Fail("--rate applies to a generated signal; " + opts.input + " plays at " +
                  std::to_string(static_cast<int>(in.rate)) + " Hz");
  }
  if (in.Frames() == 0) return Fail("the input holds no audio");

  render::Renderer renderer(in.rate, opts.block, static_cast<int>(in.channels.size()));
  for (const auto& [name, value] : opts.settings)
    if (!renderer.Set(name, value, error)) return Fail(error);

  const render::Audio out = renderer.Render(in);
  std::string note;
  if (!render::WriteAudio(opts.output, out, error, note)) return Fail(error);
  if (!note.empty()) std::fprintf(stderr, "render: %s\n", note.c_str());

  std::printf("rendered %zu frames, %zu channel(s) at %g Hz in blocks of %d -> %s\n", out.Frames(),
              out.channels.size(), in.rate, opts.block, opts.output.c_str());
  std::printf("peak in %.2f dBFS, out %.2f dBFS\n", PeakDb(in), PeakDb(out));
  std::printf("latency: %d samples\n", renderer.Latency());
  return 0;
}
