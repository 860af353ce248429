#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/formats/vst2/VstAbi.h"
#include "tools/vst2host/Vst2Instance.h"
#include "tools/vst2host/Vst2Library.h"

namespace
{
constexpr int kBlock = 512;
constexpr int kOversampling = 2, kMeterMode = 7, kSatOn = 15, kSatMode = 17, kSatStages = 18, kSatEven = 19,
              kSatOdd = 20;

vst2host::Vst2Library& Library()
{
  static vst2host::Vst2Library library = [] {
    vst2host::Vst2Library lib;
    if (!lib.Load(OMB_VST2_LIBRARY)) std::fprintf(stderr, "%s\n", lib.Error().c_str());
    return lib;
  }();
  return library;
}

void Set(vst2host::Vst2Instance& plug, int param, const char* text)
{
  std::string copy = text;
  plug.Dispatch(vst2::kEffString2Parameter, param, 0, copy.data());
}

// Stereo blocks of 512 frames through processReplacing with "EBU SL" meters.
// Arguments: sample rate, oversampling (0 off, 1 2x, 2 4x), saturation (0 off, 1 one "warm"
// stage, 2 five "crisp" stages, 3 five "warm" stages). Counter rtf: seconds of audio per second of
// processing.
void BM_Host(benchmark::State& state)
{
  const double rate = static_cast<double>(state.range(0));
  vst2host::HostInfo info;
  info.sampleRate = rate;
  info.blockSize = kBlock;
  auto plug = vst2host::Vst2Instance::Create(Library(), info);
  if (!plug)
  {
    state.SkipWithError("no instance");
    return;
  }
  plug->Open();
  plug->Start();
  static const char* const kOs[] = {"off", "2x", "4x"};
  Set(*plug, kOversampling, kOs[state.range(1)]);
  Set(*plug, kMeterMode, "EBU SL");
  if (state.range(2) > 0)
  {
    Set(*plug, kSatOn, "on");
    Set(*plug, kSatMode, state.range(2) == 2 ? "crisp" : "warm");
    Set(*plug, kSatStages, state.range(2) == 1 ? "1" : "5");
    Set(*plug, kSatEven, "50");
    Set(*plug, kSatOdd, "50");
  }

  std::vector<float> inL(kBlock), inR(kBlock), outL(kBlock), outR(kBlock);
  for (int i = 0; i < kBlock; ++i)
  {
    inL[static_cast<size_t>(i)] = static_cast<float>(0.5 * std::sin(0.031 * i));
    inR[static_cast<size_t>(i)] = static_cast<float>(0.5 * std::sin(0.017 * i));
  }
  float* ins[2] = {inL.data(), inR.data()};
  float* outs[2] = {outL.data(), outR.data()};
  vst2::AEffect& effect = plug->Effect();
  for (auto _ : state)
  {
    effect.processReplacing(&effect, ins, outs, kBlock);
    benchmark::DoNotOptimize(outL.data());
  }
  const double seconds = static_cast<double>(state.iterations()) * kBlock / rate;
  state.counters["rtf"] = benchmark::Counter(seconds, benchmark::Counter::kIsRate);
  state.SetItemsProcessed(state.iterations() * kBlock);
}
BENCHMARK(BM_Host)
  ->ArgNames({"rate", "os", "sat"})
  ->ArgsProduct({{44100, 48000}, {0, 1, 2}, {0, 1, 2, 3}})
  ->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
