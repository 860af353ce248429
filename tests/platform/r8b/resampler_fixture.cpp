/*
 * Helpers for the resampler tests: seeded noise, feeding a resampler in chunks of cycling lengths,
 * counting the zeros a down-resampler takes before its first output, an impulse sent through an
 * up-then-down pair in fixed host blocks, and the amplitude of one DFT bin. Each function stands
 * alone. Only measuredLatency and hostRoundTrip drive a resampler, and measuredLatency clears its
 * resampler before it returns.
 */
#include "tests/platform/r8b/resampler_fixture.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

namespace r8btest
{
std::vector<double> noise(size_t n, unsigned seed)
{
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> dist(-1.0, 1.0);
  std::vector<double> v(n);
  for (double& x : v)
    x = dist(gen);
  return v;
}

std::vector<double> stream(r8b::CDSPResampler& r, const std::vector<double>& in, const std::vector<int>& lengths)
{
  std::vector<double> out;
  std::vector<double> chunk;
  size_t pos = 0;
  for (size_t k = 0; pos < in.size(); ++k)
  {
    // The shorter of what is left and the next cycled length: 10 samples with lengths {4} go in as
    // 4, 4, 2.
    const size_t n = std::min(in.size() - pos, static_cast<size_t>(lengths[k % lengths.size()]));
    // A copy, so that no call can read past what it was given.
    chunk.assign(in.begin() + static_cast<long>(pos), in.begin() + static_cast<long>(pos + n));
    double* op = nullptr;
    const int got = r.process(chunk.data(), static_cast<int>(n), op);
    out.insert(out.end(), op, op + got);
    pos += n;
  }
  return out;
}

int measuredLatency(r8b::CDSPResampler& down, int factor)
{
  int n = 0;
  double zero = 0.0;
  double* op = nullptr;
  // Each zero that produces no output adds one to n; the loop ends on the first call that returns
  // samples.
  while (down.process(&zero, 1, op) == 0)
  {
    ++n;
    zero = 0.0;
  }
  down.clear();
  // Integer division: factor 4 and 13 silent calls give 13 / 2 = 6.
  return n / (factor / 2);
}

std::vector<double> hostRoundTrip(int factor, double rate, int block, size_t at, size_t length)
{
  r8b::CDSPResampler24_44k up(rate, factor * rate, block);
  r8b::CDSPResampler24_44k down(factor * rate, rate, factor * block);
  std::vector<double> host;
  std::vector<double> in(static_cast<size_t>(block));
  std::vector<double> mid(static_cast<size_t>(factor * block));
  // Whole blocks run until at least `length` samples are collected; the resize below trims the
  // last block's surplus.
  for (size_t t = 0; host.size() < length; t += static_cast<size_t>(block))
  {
    for (size_t i = 0; i < in.size(); ++i)
      in[i] = (t + i == at) ? 1.0 : 0.0;
    double* op = nullptr;
    const int m = up.process(in.data(), block, op);
    std::copy(op, op + m, mid.begin());
    const int c = down.process(mid.data(), m, op);
    // Any count other than `block` silences the whole block, as the host would play it.
    for (int i = 0; i < block; ++i)
      host.push_back(c == block ? op[i] : 0.0);
  }
  host.resize(length);
  return host;
}

double binAmplitude(const std::vector<double>& y, size_t start, size_t period, size_t bin)
{
  double re = 0.0;
  double im = 0.0;
  for (size_t n = 0; n < period; ++n)
  {
    // Exact phase reduction keeps the reference tone clean to far below the levels measured.
    const double phase = 2.0 * std::numbers::pi * static_cast<double>((bin * n) % period) / period;
    re += y[start + n] * std::cos(phase);
    im -= y[start + n] * std::sin(phase);
  }
  // A sine of amplitude A that lies exactly on the bin sums to A * period / 2, so scaling by 2 /
  // period returns A.
  return 2.0 * std::hypot(re, im) / static_cast<double>(period);
}

// The clamp turns a zero ratio into -6000 dB instead of minus infinity.
double toDb(double ratio) { return 20.0 * std::log10(std::max(ratio, 1e-300)); }
} // namespace r8btest
