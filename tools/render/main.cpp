#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/os/Descriptors.h"
#include "platform/os/FileIdentity.h"
#include "platform/os/Terminal.h"
#include "tools/render/Interrupt.h"
#include "tools/render/OutputFormat.h"
#include "tools/render/PluginParameters.h"
#include "tools/render/RenderArgs.h"
#include "tools/render/RenderLoop.h"
#include "tools/render/Renderer.h"
#include "tools/render/SoundFileReader.h"
#include "tools/render/StartValues.h"
#include "tools/render/TestSignal.h"

namespace
{
double Db(double peak) { return peak > 0.0 ? 20.0 * std::log10(peak) : -144.0; }

int Fail(const std::string& message)
{
  std::fprintf(stderr, "render: %s\n", message.c_str());
  return 1;
}

// A command line that cannot work: nothing was read or written.
int UsageError(const std::string& message)
{
  std::fprintf(stderr, "render: %s\n", message.c_str());
  return 2;
}

// A render stopped by a signal commits nothing; the exit status is the one shells expect.
int Interrupted(const std::string& leftover)
{
  std::fprintf(stderr, "render: interrupted; %s\n", leftover.c_str());
  return 128 + render::InterruptSignal();
}
} // namespace

int main(int argc, char** argv)
{
  // The descriptors the caller gave; one that OUT names must be among them. Closed standard ones
  // get /dev/null, so no file the tool opens takes their numbers.
  const std::vector<int> given = os::OpenDescriptors();
  if (!os::FillClosedStandardDescriptors()) return Fail("cannot open /dev/null");
  const std::vector<std::string> args(argv + 1, argv + argc);
  render::RenderArgs opts;
  std::string error;
  if (!render::ParseArgs(args, opts, error)) return UsageError(error + "\n(render --help shows the usage)");
  if (opts.action == render::Action::kHelp)
  {
    std::fputs(render::Usage(), stdout);
    return 0;
  }
  const auto& params = render::PluginParameters::Get();
  if (params.Count() == 0) return Fail("the plug-in made no instance");
  render::StartValues start;
  if (opts.action == render::Action::kListParams)
  {
    if (!render::MakeStartValues(params, opts, start, error)) return UsageError(error);
    std::fputs(render::ListParameters(params, start.values, render::DescribeStart(start, opts)).c_str(), stdout);
    return 0;
  }

  // Everything that can be checked is checked before any audio is read or written.
  const bool toStandardOutput = opts.output == "-";
  const std::string outShown = toStandardOutput ? "standard output" : opts.output;
  render::OutputFormat format;
  if (toStandardOutput && opts.format.empty())
    return UsageError("OUT - writes standard output: give its format, --format AU, FLAC or OGG (a file named - is ./-)");
  if (!render::ChooseOutputFormat(opts.output, opts.format, opts.subtype, format, error)) return UsageError(error);
  if (toStandardOutput && !render::StreamsFrontToBack(format))
    return UsageError("OUT - writes standard output, where only AU, FLAC and OGG stream; --format " + opts.format +
                      " does not");
  if (!render::MakeStartValues(params, opts, start, error)) return UsageError(error);

  // From here on a stop signal ends any wait at once, and nothing is committed.
  if (!render::CatchInterrupts()) return Fail("cannot catch the stop signals");
  const std::atomic<bool>& stop = render::InterruptFlag();
  const std::string unchanged = outShown + " left unchanged";

  std::unique_ptr<render::AudioSource> source;
  render::SoundFileReader* reader = nullptr;
  int64_t promised = -1; // a longer length a cut-off file's header claims
  if (!opts.signal.empty())
  {
    source = render::MakeTestSignal(opts.signal, opts.rate > 0.0 ? opts.rate : render::kDefaultRate);
  }
  else
  {
    auto opened = render::SoundFileReader::Open(opts.input, error, &stop);
    if (!opened) return stop ? Interrupted(unchanged) : Fail(error);
    promised = opened->PromisedFrames();
    reader = opened.get();
    source = std::move(opened);
  }
  // OUT's target only now that the input is open: a name of a descriptor that was closed before
  // leads to the input itself. - is descriptor 1 itself, and a name of one of this process's
  // descriptors (/dev/stdout, /dev/fd/N) stands for it: written through it, where it stands.
  const int outFd = toStandardOutput ? 1 : os::DescriptorNamedBy(opts.output);
  os::FileIdentity outTarget;
  const bool outExists =
    outFd >= 0 ? os::IdentityOfFd(outFd, outTarget) : os::IdentityOfPath(opts.output, outTarget);
  if (reader && outExists && outTarget == reader->Identity())
    return UsageError(outShown + " is the input; choose another output");
  if (outFd >= 0 && !std::binary_search(given.begin(), given.end(), outFd))
    return UsageError(outShown + " names descriptor " + std::to_string(outFd) +
                      (outExists ? ", which was not open when render started: it is render's own"
                                 : ", which is not open") +
                      "; choose another output");

  const int channels = source->Channels();
  render::Renderer renderer(source->Rate(), opts.block, channels);
  if (!renderer.IsReady()) return stop ? Interrupted(unchanged) : Fail(renderer.Error());
  // The library's instance has read the default preset itself; every value is set all the same,
  // so the render starts from what --list-params shows.
  if (!renderer.SetAll(start.values, error)) return Fail(error);
  if (!start.defaultPreset.empty()) std::fprintf(stderr, "render: %s\n", render::DescribeStart(start, opts).c_str());
  if (!start.ignoredDefault.empty())
    std::fprintf(stderr, "render: the default preset %s does not read; the plug-in ignores it too\n",
                 start.ignoredDefault.c_str());
  const int latency = renderer.Latency();

  // OUT may be standard output (-, or /dev/stdout into a pipe): the summary then goes to standard
  // error.
  os::FileIdentity standardOutput;
  FILE* summary =
    toStandardOutput || (outExists && os::IdentityOfFd(1, standardOutput) && outTarget == standardOutput) ? stderr
                                                                                                         : stdout;

  render::SoundFileWriter writer;
  const int rate = static_cast<int>(std::lround(source->Rate()));
  if (!writer.Open(opts.output, outFd, outShown, format, rate, channels, source->Frames(), error, &stop))
    return stop ? Interrupted(writer.Leftover()) : Fail(error);

  render::Progress progress(stderr, !opts.quiet && os::StandardErrorIsTerminal(), source->Frames(), source->Rate());
  render::LoopResult result;
  const bool rendered = render::RunRender(*source, renderer, writer, latency, opts.align, progress, stop, result, error);
  // A stop also ends a read of a pipe, which then looks like the end of the input: the flag decides.
  if (stop) return Interrupted(writer.Leftover());
  if (!rendered) return Fail(error + "; " + writer.Leftover());
  // A failed read of the input also looks like its end.
  if (reader && !reader->ReadError().empty())
    return Fail("cannot read " + reader->Shown() + ": " + reader->ReadError() + "; " + writer.Leftover());
  if (!writer.Commit(error)) return stop ? Interrupted(writer.Leftover()) : Fail(error);

  const int64_t expected = promised > 0 ? promised : source->Frames();
  if (expected >= 0 && result.framesIn < expected)
    std::fprintf(stderr, "render: %s is truncated: its header says %lld frames, %lld are there (all rendered)\n",
                 reader ? reader->Shown().c_str() : opts.input.c_str(), static_cast<long long>(expected),
                 static_cast<long long>(result.framesIn));
  else if (reader && reader->EndedInError())
    std::fprintf(stderr, "render: %s ends in a decoding error after %lld frames (all rendered)\n",
                 reader->Shown().c_str(), static_cast<long long>(result.framesIn));
  std::fprintf(summary, "rendered %lld frames, %d channel(s) at %g Hz in blocks of %d -> %s (%s)\n",
              static_cast<long long>(result.framesOut), channels, source->Rate(), opts.block, outShown.c_str(),
              format.name.c_str());
  std::fprintf(summary, "peak in %.2f dBFS, out %.2f dBFS\n", Db(result.peakIn), Db(result.peakOut));
  std::fprintf(summary, "latency: %d samples (%s)\n", latency,
              opts.align ? "removed: the output lines up with the input" : "kept: --no-align");
  if (writer.Clipped() > 0)
    std::fprintf(stderr, "render: clipped %lld samples beyond full scale (%s)\n",
                 static_cast<long long>(writer.Clipped()), format.name.c_str());
  return 0;
}
