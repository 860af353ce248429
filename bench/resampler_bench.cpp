// One channel at 48 kHz: the 2x and 4x round trips (up, nothing, down) per base-rate sample,
// beside the "warm" saturation transfer applied once to the same number of high-rate samples.
#include "platform/r8b/CDSPResampler.h"
#include "platform/r8b/HalfbandDesign.h"
#include "platform/r8b/SymmetricFir.h"

#include <benchmark/benchmark.h>

#include "bench/CpuTimeReporter.h"

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

namespace
{
// Base rate for the test signal, for both resamplers' outer side and for the real-time counter.
constexpr double kRate = 48000.0;
constexpr int kBlock = 512;
// Transition band (in percent) and attenuation (in dB) used only by printDesign to look up and
// print the half-band stages.
constexpr double kTransBand = 8.0;
constexpr double kAtten = 124.28;

// A 997 Hz sine of amplitude 0.8 sampled at kRate; the yardstick asks for factor * kBlock samples
// so it does as many transfers as the round trip has high-rate samples.
std::vector<double> testSignal(size_t n)
{
  std::vector<double> v(n);
  for (size_t i = 0; i < n; ++i)
    v[i] = 0.8 * std::sin(2.0 * std::numbers::pi * 997.0 * static_cast<double>(i) / kRate);
  return v;
}

// With an iteration-invariant rate, each counter's value is multiplied by the iterations and
// divided by the elapsed time: the inverted kBlock gives time per base-rate sample, and kBlock /
// kRate (about 10.67 ms of audio at 512 / 48000) gives audio seconds per processing second.
void setCounters(benchmark::State& state)
{
  state.counters["ns_per_base_sample"] = benchmark::Counter(
    kBlock, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["realtime_factor"] =
    benchmark::Counter(kBlock / kRate, benchmark::Counter::kIsIterationInvariantRate);
}

// Arguments: factor, SIMD path (0 baseline, 1 AVX2, 2 AVX-512 where the processor has them).
void BM_RoundTrip(benchmark::State& state)
{
  const int factor = static_cast<int>(state.range(0));
  const auto path = static_cast<r8b::SimdPath>(state.range(1));
  if (!r8b::simdPathSupported(path))
  {
    state.SkipWithError("this processor lacks the path");
    return;
  }
  // The path is pinned only while both resamplers are built and released before the timed loop.
  r8b::pinSimdPath(path);
  r8b::CDSPResampler24_44k up(kRate, factor * kRate, kBlock);
  // The down-resampler's largest input block is factor * kBlock, the most the up-resampler can
  // return for one block.
  r8b::CDSPResampler24_44k down(factor * kRate, kRate, factor * kBlock);
  r8b::unpinSimdPath();
  std::vector<double> in = testSignal(kBlock);
  std::vector<double> mid(static_cast<size_t>(factor * kBlock));
  for (auto _ : state)
  {
    double* op = nullptr;
    // process returns the number of output samples and points op at them; they are copied into mid
    // before the down call assigns op again.
    const int m = up.process(in.data(), kBlock, op);
    std::copy(op, op + m, mid.begin());
    const int c = down.process(mid.data(), m, op);
    // Index 0 when the down-resampler returned nothing yet.
    benchmark::DoNotOptimize(op[c > 0 ? c - 1 : 0]);
  }
  setCounters(state);
}

// The "warm" transfer: even part sin(x')/sin(x'+x') - 0.5, odd part sin(x' pi/2) - x'.
void BM_WarmYardstick(benchmark::State& state)
{
  const int factor = static_cast<int>(state.range(0));
  std::vector<double> x = testSignal(static_cast<size_t>(factor * kBlock));
  std::vector<double> y(x.size());
  const double even = 0.5;
  const double odd = 0.5;
  const double sinHalfPi = std::sin(1.5707963267948966);
  for (auto _ : state)
  {
    for (size_t i = 0; i < x.size(); ++i)
    {
      // The offset keeps sin(xp + xp) away from zero when x is exactly 0, as at i = 0.
      const double xp = x[i] + 1e-7;
      const double e = (std::sin(xp) / std::sin(xp + xp) - 0.5) * even;
      const double o = (std::sin(xp * std::numbers::pi * 0.5) / sinHalfPi - xp) * odd;
      y[i] = o + e;
    }
    benchmark::DoNotOptimize(y.data());
    benchmark::ClobberMemory();
  }
  setCounters(state);
}

// Six cases named BM_RoundTrip/<factor>/<path>, the names Finalize looks up.
BENCHMARK(BM_RoundTrip)->ArgsProduct({{2, 4}, {0, 1, 2}});
BENCHMARK(BM_WarmYardstick)->Arg(2)->Arg(4);

// The oversampler's measurement: zeros into the down-resampler until it answers.
int measuredLatency(int factor, double rate)
{
  r8b::CDSPResampler24_44k down(factor * rate, rate, 1);
  int n = 0;
  double zero = 0.0;
  double* op = nullptr;
  // n counts the single zero samples fed before the first output appears.
  while (down.process(&zero, 1, op) == 0)
    ++n;
  // Integer division: factor 2 keeps n, factor 4 halves it, e.g. 100 becomes 50.
  return n / (factor / 2);
}

void printDesign()
{
  std::printf("Half-band stages (%.2f dB, %.1f %% transition band); AVX2 %s, AVX-512 %s on this processor:\n",
              kAtten, kTransBand, r8b::simdPathSupported(r8b::SimdPath::Avx2) ? "available" : "not available",
              r8b::simdPathSupported(r8b::SimdPath::Avx512) ? "available" : "not available");
  // Step 0 is the 1x to 2x stage, step 1 the 2x to 4x stage.
  for (int step = 0; step < 2; ++step)
  {
    const r8b::HalfbandDesign d = r8b::cachedHalfband(r8b::cascadePassEdge(kTransBand, step), kAtten);
    std::printf("  stage %dx->%dx: %d taps (%d non-zero: centre + %d symmetric pairs), delay %d samples at %dx\n",
                1 << step, 2 << step, 2 * d.halfLength() + 1, 2 * d.pairs() + 1, d.pairs(), d.halfLength(), 2 << step);
  }
  for (int factor : {2, 4})
    for (double rate : {44100.0, 48000.0})
    {
      const int latency = measuredLatency(factor, rate);
      std::printf("  %dx at %.1f kHz: round-trip latency %d base-rate samples (%.3f ms)\n", factor, rate / 1000.0,
                  latency, 1000.0 * latency / rate);
    }
}

// Indexed by the SIMD path argument, 0 to 2.
const char* const kPathNames[] = {"baseline", "AVX2", "AVX-512"};

// Prints the runs as usual, then the round trips against the yardstick of the same run.
class RatioReporter : public CpuTimeReporter
{
public:
  void Finalize() override
  {
    ConsoleReporter::Finalize();
    // Pairs whose runs are not in the reporter's map print no line.
    for (int factor : {2, 4})
      for (int path : {0, 1, 2})
        if (const auto ratio = Ratio("BM_RoundTrip/" + std::to_string(factor) + "/" + std::to_string(path),
                                     "BM_WarmYardstick/" + std::to_string(factor)))
          std::printf("%dx round trip (%s) / warm yardstick: %.3f%s\n", factor, kPathNames[path], *ratio,
                      factor == 4 ? " (target <= 0.3)" : "");
  }
};
} // namespace

int main(int argc, char** argv)
{
  printDesign();
  RatioReporter reporter;
  return RunBenchmarks(argc, argv, reporter);
}
