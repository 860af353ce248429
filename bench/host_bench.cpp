#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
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
constexpr int kOversampling = 2, kBypass = 3, kMeterMode = 7, kSatOn = 15, kSatMode = 17, kSatStages = 18, kSatEven = 19,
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

// The recursions that decay towards zero in silence (the bypass fade after it was switched off,
// the "clean" saturator's harmonic filter, the "PEAK" ballistics) must not settle on subnormal
// numbers, which cost many times a normal multiply-add. One instance hears a loud passage, a
// bypass switched on and off again and then two minutes of silence (long enough for each of them
// to reach the subnormal range); the other hears noise all along. Each iteration times one block
// of each, through processReplacing at 48 kHz, so silence_over_noise is a ratio within one run:
// about 1 when silence costs what noise does.
std::unique_ptr<vst2host::Vst2Instance> SilenceInstance()
{
  vst2host::HostInfo info;
  info.blockSize = kBlock;
  auto plug = vst2host::Vst2Instance::Create(Library(), info);
  if (!plug) return nullptr;
  plug->Open();
  plug->Start();
  Set(*plug, kMeterMode, "PEAK");
  Set(*plug, kSatOn, "on");
  Set(*plug, kSatMode, "clean");
  Set(*plug, kSatEven, "50");
  Set(*plug, kSatOdd, "50");
  return plug;
}

void RenderSeconds(vst2host::Vst2Instance& plug, double seconds, float amplitude)
{
  std::vector<float> l(kBlock), r(kBlock);
  float* ins[2] = {l.data(), r.data()};
  const long blocks = std::lround(seconds * 48000.0 / kBlock);
  for (long b = 0; b < blocks; ++b)
  {
    for (int i = 0; i < kBlock; ++i)
      l[static_cast<size_t>(i)] = r[static_cast<size_t>(i)] =
        amplitude * static_cast<float>(std::sin(0.05 * static_cast<double>(b * kBlock + i)));
    plug.Effect().processReplacing(&plug.Effect(), ins, ins, kBlock);
  }
}

void BM_SilenceAfterBypass(benchmark::State& state)
{
  auto quiet = SilenceInstance();
  auto noisy = SilenceInstance();
  if (!quiet || !noisy)
  {
    state.SkipWithError("no instance");
    return;
  }
  RenderSeconds(*quiet, 1.0, 0.9f);
  Set(*quiet, kBypass, "on");
  RenderSeconds(*quiet, 0.5, 0.9f);
  Set(*quiet, kBypass, "off");
  RenderSeconds(*quiet, 120.0, 0.0f);

  // White noise at about -12 dBFS, cycled.
  std::vector<float> noise(48000);
  uint32_t seed = 12345;
  for (float& v : noise)
  {
    seed = seed * 1664525u + 1013904223u;
    v = 0.25f * (static_cast<float>(seed >> 8) / 8388608.0f - 1.0f);
  }
  std::vector<float> silence(kBlock, 0.0f), out(kBlock);
  float* silent[2] = {silence.data(), silence.data()};
  float* outs[2] = {out.data(), out.data()};
  double quietNs = 0.0, noisyNs = 0.0;
  size_t pos = 0;
  using Clock = std::chrono::steady_clock;
  for (auto _ : state)
  {
    float* loud[2] = {noise.data() + pos, noise.data() + pos};
    pos = (pos + kBlock) % (noise.size() - kBlock);
    const auto t0 = Clock::now();
    quiet->Effect().processReplacing(&quiet->Effect(), silent, outs, kBlock);
    const auto t1 = Clock::now();
    noisy->Effect().processReplacing(&noisy->Effect(), loud, outs, kBlock);
    const auto t2 = Clock::now();
    benchmark::DoNotOptimize(out.data());
    quietNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
    noisyNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
  }
  const double frames = static_cast<double>(state.iterations()) * kBlock;
  state.counters["silence_ns_per_frame"] = quietNs / frames;
  state.counters["noise_ns_per_frame"] = noisyNs / frames;
  state.counters["silence_over_noise"] = noisyNs > 0.0 ? quietNs / noisyNs : 0.0;
}
BENCHMARK(BM_SilenceAfterBypass)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
