#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/iplug/testing/HostHarness.h"
#include "platform/r8b/SymmetricFir.h"
#include "plugin/Ombrelnogpu.h"

namespace
{
constexpr double kRate = 48000.0;
constexpr int kBlock = 512;
constexpr int kSatOff = -1;

// Stereo blocks of 512 frames at 48 kHz through the whole chain with the clip on.
// Arguments: oversampling choice (0 off, 1 2x, 2 4x), saturation mode (-1 off), stages, meter type.
void BM_Chain(benchmark::State& state)
{
  const int osMode = static_cast<int>(state.range(0));
  const int satMode = static_cast<int>(state.range(1));
  const int stages = static_cast<int>(state.range(2));
  const int meterType = static_cast<int>(state.range(3));

  iplug::testing::HostHarness host(std::unique_ptr<iplug::IPlugAPIBase>(CreatePluginInstance(iplug::InstanceInfo{})));
  auto& p = static_cast<Ombrelnogpu&>(host.Plugin());
  p.SetSampleRate(kRate);
  p.SetBlockSize(kBlock);
  p.mLastSampleRate = kRate;
  p.mLastBlockSize = kBlock;
  p.mOSMode = osMode;
  p.mClipOn = 1;
  p.mClipCeiling = -1.0;
  p.mSatOn = satMode == kSatOff ? 0 : 1;
  p.mSatMode = satMode == kSatOff ? 0 : satMode;
  p.mSatStages = stages;
  p.mSatDriveEven = 50.0;
  p.mSatDriveOdd = 50.0;
  p.mSatFluctuation = 20.0;
  p.mMeterMode = meterType;
  p.mMeterDisplayMode = kMeterDisplayInOut;
  p.InitDsp();

  std::vector<double> inL(kBlock), inR(kBlock), outL(kBlock), outR(kBlock);
  for (int i = 0; i < kBlock; ++i)
  {
    inL[i] = 0.9 * std::sin(0.021 * i);
    inR[i] = 0.8 * std::sin(0.017 * i + 1.0);
  }
  for (auto _ : state)
  {
    host.ProcessBlock(inL.data(), inR.data(), outL.data(), outR.data(), kBlock);
    benchmark::DoNotOptimize(outL.data());
    benchmark::DoNotOptimize(outR.data());
    benchmark::ClobberMemory();
  }
  const double frames = static_cast<double>(kBlock);
  // Time per host frame, and seconds of audio per second of processing.
  state.counters["ns_per_frame"] =
    benchmark::Counter(frames * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["realtime_x"] = benchmark::Counter(frames / kRate, benchmark::Counter::kIsIterationInvariantRate);
  state.SetItemsProcessed(state.iterations() * kBlock);
}

void Args(benchmark::internal::Benchmark* b)
{
  b->ArgNames({"os", "sat", "stages", "meter"});
  constexpr int kVu = 4;
  for (int os : {0, 1, 2})
  {
    b->Args({os, kSatOff, 1, kVu});
    for (int sat : {0, 1, 2})
      for (int stages : {1, 5}) b->Args({os, sat, stages, kVu});
  }
  // Each meter type ("PEAK", "RMS", "EBU ML", "EBU SL", "VU") with one "warm" stage.
  for (int os : {0, 1, 2})
    for (int meter = 0; meter < 5; ++meter) b->Args({os, 1, 1, meter});
  // The heaviest settings: five "warm" or "crisp" stages at 4x with "EBU SL".
  constexpr int kEbuSl = 3;
  for (int sat : {1, 2}) b->Args({2, sat, 5, kEbuSl});
}
BENCHMARK(BM_Chain)->Apply(Args)->Unit(benchmark::kMicrosecond);
} // namespace

// --baseline or --avx2: every kernel pinned to that path, as on a processor without the wider
// ones.
int main(int argc, char** argv)
{
  for (int i = 1; i < argc; ++i)
  {
    const std::string arg = argv[i];
    if (arg != "--baseline" && arg != "--avx2") continue;
    r8b::pinSimdPath(arg == "--avx2" ? r8b::SimdPath::Avx2 : r8b::SimdPath::Baseline);
    std::printf("kernels pinned to the %s path\n", arg.c_str() + 2);
    for (int j = i; j + 1 < argc; ++j) argv[j] = argv[j + 1];
    --argc;
    break;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
