#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/CpuTimeReporter.h"
#include "engine/EngineTypes.h"
#include "engine/LevelMeter.h"

namespace
{
// Processing rate (base rate x oversampling) and meter type as arguments.
constexpr int kFrames = 4096;

std::vector<double> Signal()
{
  std::vector<double> s(kFrames);
  for (int i = 0; i < kFrames; ++i)
    s[i] = 0.5 * std::sin(0.031 * i);
  return s;
}

// Four meters fed per frame as the chain does (left and right selectors).
void BM_FourMetersPerFrame(benchmark::State& state)
{
  const double fs = static_cast<double>(state.range(0));
  const int type = static_cast<int>(state.range(1));
  std::array<LevelMeter, 4> meters;
  for (LevelMeter& m : meters)
    m.SetMeterType(type, fs);
  const std::vector<double> x = Signal();
  for (auto _ : state)
  {
    for (int i = 0; i < kFrames; ++i)
    {
      const double l = x[i], r = -x[i];
      for (int k = 0; k < 4; ++k)
      {
        LevelMeter& m = meters[k];
        const bool right = (k & 1) != 0;
        m.Process(right ? r : l, right ? r : l, right ? 2 : 1);
        m.mEnvelope.Process(m.mOffsetGain.load(std::memory_order_relaxed) * m.mLevel.load(std::memory_order_relaxed));
      }
    }
    benchmark::DoNotOptimize(meters[0].mLevel.load());
  }
  state.SetItemsProcessed(state.iterations() * kFrames);
}

void MeterArgs(benchmark::internal::Benchmark* b)
{
  for (int type = 0; type < kNumMeterTypes; ++type)
  {
    b->Args({44100, type});
    b->Args({768000, type}); // 4x 192 kHz
  }
}

// One window step as the loudness loop runs it, by window length: 10 ms, 0.3 s and 3 s at 48 kHz
// and 3 s at 768 kHz (4x 192 kHz). The work per step must not grow with the length; the longest
// ring no longer fits a cache, so it also shows what streaming it through memory costs.
void BM_WindowStep(benchmark::State& state)
{
  const int length = static_cast<int>(state.range(0));
  MeanSquareWindow w;
  w.Setup(static_cast<double>(length), 1.0 - 100.0 / 300.0, 1.0, false); // loudness overlap
  const std::vector<double> x = Signal();
  for (auto _ : state)
  {
    SlidingWindow::Cursor c = w.Window().Begin();
    for (int i = 0; i < kFrames; ++i)
      c.Push(x[i] * x[i]);
    w.Window().End(c);
    benchmark::DoNotOptimize(w.GetMean());
  }
  state.SetItemsProcessed(state.iterations() * kFrames);
}

constexpr int kShortWindow = 480;
constexpr int kLongWindows[] = {14400, 144000, 2304000};

// Building a set-up (allocation, off the audio thread) against swapping it in.
void BM_PrepareSetup(benchmark::State& state)
{
  const int type = static_cast<int>(state.range(0));
  for (auto _ : state)
  {
    LevelMeterSetup s = LevelMeterSetup::ForMeterType(type, 768000.0);
    benchmark::DoNotOptimize(&s);
  }
}

void BM_ApplySetup(benchmark::State& state)
{
  const int type = static_cast<int>(state.range(0));
  LevelMeter meter;
  meter.SetMeterType(type, 768000.0);
  LevelMeterSetup s = LevelMeterSetup::ForMeterType(type, 768000.0);
  for (auto _ : state)
    meter.Apply(s); // swaps back and forth; no allocation
}

// Prints the runs as usual, then the long windows' step against the short one's of this run.
class RatioReporter : public CpuTimeReporter
{
public:
  void Finalize() override
  {
    ConsoleReporter::Finalize();
    for (int length : kLongWindows)
      if (const auto ratio =
            Ratio("BM_WindowStep/" + std::to_string(length), "BM_WindowStep/" + std::to_string(kShortWindow)))
        std::printf("window step, %d values / %d values: %.3f\n", length, kShortWindow, *ratio);
  }
};
} // namespace

BENCHMARK(BM_FourMetersPerFrame)->Apply(MeterArgs);
BENCHMARK(BM_WindowStep)->Arg(kShortWindow)->Arg(kLongWindows[0])->Arg(kLongWindows[1])->Arg(kLongWindows[2]);
BENCHMARK(BM_PrepareSetup)->DenseRange(0, kNumMeterTypes - 1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ApplySetup)->DenseRange(0, kNumMeterTypes - 1);

int main(int argc, char** argv)
{
  RatioReporter reporter;
  return RunBenchmarks(argc, argv, reporter);
}
