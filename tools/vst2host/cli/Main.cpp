// Command-line VST 2 host: loads a VST 2 library and drives it through the binary interface.
//
//   vst2host info LIB [--host NAME]
//   vst2host render LIB IN.wav OUT.wav [--block N] [--params IDX=VALUE,...] [--host NAME]
//                   [--double] [--align]
//   vst2host editor LIB [--host NAME] [--state FILE] [--script FILE] [--no-idle] [--no-size-window]
//                   [--destroy-parent-first] [--save-state FILE] [--screenshot FILE]
//
// VALUE is a normalized parameter value (0..1). --align shifts the output back by the reported
// latency, as a host's delay compensation does, keeping the input's length.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "tools/vst2host/Vst2Instance.h"
#include "tools/vst2host/Vst2Library.h"
#include "tools/vst2host/cli/WavFile.h"
#ifdef OMB_VST2HOST_EDITOR
#include "tools/vst2host/cli/EditorMode.h"
#endif

namespace
{
int Usage()
{
  std::fprintf(stderr,
               "usage: vst2host info LIB [--host NAME]\n"
               "       vst2host render LIB IN.wav OUT.wav [--block N] [--params IDX=VALUE,...] [--host NAME]"
               " [--double] [--align]\n"
               "       vst2host editor LIB [--host NAME] [--state FILE] [--script FILE] [--no-idle]"
               " [--no-size-window] [--destroy-parent-first] [--save-state FILE] [--screenshot FILE]\n");
  return 64;
}

struct Options
{
  vst2host::HostInfo host;
  std::string params;
  bool useDouble = false;
  bool align = false;
};

bool ParseOptions(int argc, char** argv, int first, Options& options)
{
  for (int i = first; i < argc; ++i)
  {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--block" && hasValue)
      options.host.blockSize = std::atoi(argv[++i]);
    else if (arg == "--params" && hasValue)
      options.params = argv[++i];
    else if (arg == "--host" && hasValue)
      options.host.productName = argv[++i];
    else if (arg == "--double")
      options.useDouble = true;
    else if (arg == "--align")
      options.align = true;
    else
      return false;
  }
  return options.host.blockSize > 0;
}

bool ApplyParams(vst2host::Vst2Instance& plug, const std::string& list)
{
  std::stringstream ss(list);
  std::string item;
  while (std::getline(ss, item, ','))
  {
    if (item.empty()) continue;
    const size_t eq = item.find('=');
    if (eq == std::string::npos) return false;
    const int idx = std::atoi(item.substr(0, eq).c_str());
    const float value = std::strtof(item.substr(eq + 1).c_str(), nullptr);
    if (idx < 0 || idx >= plug.Effect().numParams) return false;
    plug.SetParameter(idx, value);
  }
  return true;
}

int Info(vst2host::Vst2Instance& plug)
{
  plug.Open();
  plug.Start();
  vst2::AEffect& e = plug.Effect();
  const uint32_t id = static_cast<uint32_t>(e.uniqueID);
  std::printf("name: %s\nvendor: %s\nproduct: %s\n", plug.EffectName().c_str(), plug.VendorString().c_str(),
              plug.ProductString().c_str());
  std::printf("unique id: %c%c%c%c (%d)\nversion: %d\n", static_cast<char>(id >> 24), static_cast<char>(id >> 16),
              static_cast<char>(id >> 8), static_cast<char>(id), e.uniqueID, e.version);
  std::printf("inputs: %d\noutputs: %d\nprograms: %d\nparameters: %d\nflags: 0x%x\nlatency: %d\n", e.numInputs,
              e.numOutputs, e.numPrograms, e.numParams, e.flags, plug.InitialDelay());
  std::printf("program 0: %s\n", plug.ProgramNameIndexed(0).c_str());
  for (int i = 0; i < e.numParams; ++i)
    std::printf("param %2d: %-8s %-8s %-8s %.6f\n", i, plug.ParamName(i).c_str(), plug.ParamDisplay(i).c_str(),
                plug.ParamLabel(i).c_str(), plug.GetParameter(i));
  return 0;
}

int Render(vst2host::Vst2Library& library, const std::string& inPath, const std::string& outPath, Options options)
{
  vst2host::WavData wav;
  std::string error;
  if (!vst2host::ReadWav(inPath, wav, error))
  {
    std::fprintf(stderr, "vst2host: %s: %s\n", inPath.c_str(), error.c_str());
    return 1;
  }
  options.host.sampleRate = wav.sampleRate;
  auto plug = vst2host::Vst2Instance::Create(library, options.host);
  if (!plug)
  {
    std::fprintf(stderr, "vst2host: the library made no instance\n");
    return 1;
  }
  plug->Open();
  // Settings before the rate and block size, so the reset that follows reports their latency.
  if (!ApplyParams(*plug, options.params))
  {
    std::fprintf(stderr, "vst2host: bad --params list\n");
    return 64;
  }
  plug->Start();
  const int latency = plug->InitialDelay();

  // Aligned output covers the same span of time as the input: the plug-in runs on for the
  // latency over silence, and that much is dropped from the start.
  const size_t dropped = options.align ? static_cast<size_t>(std::max(latency, 0)) : 0;
  for (auto& ch : wav.channels) ch.resize(ch.size() + dropped, 0.0f);

  vst2host::WavData out;
  out.sampleRate = wav.sampleRate;
  if (options.useDouble)
  {
    std::vector<std::vector<double>> in(wav.channels.size());
    for (size_t c = 0; c < in.size(); ++c) in[c].assign(wav.channels[c].begin(), wav.channels[c].end());
    for (auto& ch : plug->RenderDouble(in)) out.channels.emplace_back(ch.begin(), ch.end());
  }
  else
    out.channels = plug->Render(wav.channels);

  for (auto& ch : out.channels) ch.erase(ch.begin(), ch.begin() + static_cast<std::ptrdiff_t>(dropped));
  std::printf("latency: %d\n", latency);
  if (!vst2host::WriteWav(outPath, out, error))
  {
    std::fprintf(stderr, "vst2host: %s: %s\n", outPath.c_str(), error.c_str());
    return 1;
  }
  return 0;
}
} // namespace

int main(int argc, char** argv)
{
  if (argc < 3) return Usage();
  const std::string command = argv[1];
  vst2host::Vst2Library library;
  if (!library.Load(argv[2]))
  {
    std::fprintf(stderr, "vst2host: %s\n", library.Error().c_str());
    return 1;
  }
  Options options;
  if (command == "info")
  {
    if (!ParseOptions(argc, argv, 3, options)) return Usage();
    auto plug = vst2host::Vst2Instance::Create(library, options.host);
    if (!plug)
    {
      std::fprintf(stderr, "vst2host: the library made no instance\n");
      return 1;
    }
    return Info(*plug);
  }
  if (command == "render" && argc >= 5)
  {
    if (!ParseOptions(argc, argv, 5, options)) return Usage();
    return Render(library, argv[3], argv[4], options);
  }
#ifdef OMB_VST2HOST_EDITOR
  if (command == "editor") return vst2host::EditorMode(library, argc, argv, 3);
#endif
  return Usage();
}
