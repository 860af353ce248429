#include "platform/r8b/HalfbandDesign.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace r8b
{
namespace
{
double besselI0(double x)
{
  double sum = 1.0;
  double term = 1.0;
  const double q = x * x / 4.0;
  for (int k = 1; k < 500; ++k)
  {
    term *= q / (static_cast<double>(k) * k);
    sum += term;
    if (term < sum * 1e-17)
      break;
  }
  return sum;
}

// Kaiser's shape for a given stop-band attenuation.
double kaiserBeta(double attenDb)
{
  if (attenDb > 50.0)
    return 0.1102 * (attenDb - 8.7);
  if (attenDb >= 21.0)
    return 0.5842 * std::pow(attenDb - 21.0, 0.4) + 0.07886 * (attenDb - 21.0);
  return 0.0;
}
} // namespace

HalfbandDesign kaiserHalfband(int pairs, double beta)
{
  HalfbandDesign d;
  d.oddTaps.resize(static_cast<size_t>(pairs));
  // The window spans M + 1 on each side so that the outermost taps are not zero.
  const double halfSpan = 2.0 * pairs;
  const double i0Beta = besselI0(beta);
  double sum = 0.0;
  for (int s = 0; s < pairs; ++s)
  {
    const double t = 2.0 * s + 1.0;
    const double sinc = ((s & 1) ? -1.0 : 1.0) / (std::numbers::pi * t);
    const double r = t / halfSpan;
    const double w = besselI0(beta * std::sqrt(1.0 - r * r)) / i0Beta;
    d.oddTaps[static_cast<size_t>(s)] = sinc * w;
    sum += sinc * w;
  }
  // Both sides of the odd taps together must add up to 1/2 for a DC gain of exactly 1.
  const double scale = 0.25 / sum;
  for (double& c : d.oddTaps)
    c *= scale;
  return d;
}

double halfbandResponse(const HalfbandDesign& d, double f)
{
  // cos((2s + 1) theta) by the Chebyshev recurrence: no trigonometry per tap.
  const double theta = 2.0 * std::numbers::pi * f;
  const double twoCos2 = 2.0 * std::cos(2.0 * theta);
  double cur = std::cos(theta);
  double prev = cur;
  double acc = 0.0;
  for (double c : d.oddTaps)
  {
    acc += c * cur;
    const double next = twoCos2 * cur - prev;
    prev = cur;
    cur = next;
  }
  return 0.5 + 2.0 * acc;
}

double halfbandStopAttenuation(const HalfbandDesign& d, double from)
{
  // About 16 points per side lobe (lobes are 1 / (2M) wide).
  const int points = std::max(64, static_cast<int>((0.5 - from) * 32.0 * d.halfLength()) + 1);
  double worst = 0.0;
  for (int i = 0; i <= points; ++i)
  {
    const double f = from + (0.5 - from) * i / points;
    worst = std::max(worst, std::fabs(halfbandResponse(d, f)));
  }
  return worst > 0.0 ? -20.0 * std::log10(worst) : 400.0;
}

namespace
{
// The window shape that gives K pairs the deepest stop band from stopEdge (golden-section search:
// the stop band is limited by the side lobes for small beta and by the main lobe for large).
HalfbandDesign bestForPairs(int pairs, double stopEdge, double betaLo, double betaHi, double& atten)
{
  const double g = (std::sqrt(5.0) - 1.0) / 2.0;
  double a = betaLo;
  double b = betaHi;
  double x1 = b - g * (b - a);
  double x2 = a + g * (b - a);
  double f1 = halfbandStopAttenuation(kaiserHalfband(pairs, x1), stopEdge);
  double f2 = halfbandStopAttenuation(kaiserHalfband(pairs, x2), stopEdge);
  while (b - a > 0.02)
  {
    if (f1 < f2)
    {
      a = x1;
      x1 = x2;
      f1 = f2;
      x2 = a + g * (b - a);
      f2 = halfbandStopAttenuation(kaiserHalfband(pairs, x2), stopEdge);
    }
    else
    {
      b = x2;
      x2 = x1;
      f2 = f1;
      x1 = b - g * (b - a);
      f1 = halfbandStopAttenuation(kaiserHalfband(pairs, x1), stopEdge);
    }
  }
  const double beta = f1 > f2 ? x1 : x2;
  atten = std::max(f1, f2);
  return kaiserHalfband(pairs, beta);
}
} // namespace

HalfbandDesign designHalfband(double passEdge, double attenDb)
{
  const double stopEdge = 0.5 - passEdge;
  // Headroom for the sampled check: a grid of 16 points per side lobe misses a peak by < 0.2 dB.
  const double target = attenDb + 0.2;
  const double beta0 = kaiserBeta(target);
  const double betaLo = std::max(0.0, beta0 - 5.0);
  const double betaHi = beta0 + 5.0;
  // Kaiser's estimate with its own beta always suffices; search below it for the fewest pairs.
  int hi = 1;
  while (halfbandStopAttenuation(kaiserHalfband(hi, beta0), stopEdge) < target)
    hi = hi < 4 ? hi + 1 : hi + hi / 4;
  int lo = 0; // fails (or no taps at all)
  double atten = 0.0;
  HalfbandDesign best = kaiserHalfband(hi, beta0);
  while (hi - lo > 1)
  {
    const int mid = (lo + hi) / 2;
    HalfbandDesign d = bestForPairs(mid, stopEdge, betaLo, betaHi, atten);
    if (atten >= target)
    {
      hi = mid;
      best = std::move(d);
    }
    else
      lo = mid;
  }
  return best;
}
} // namespace r8b

#include <mutex>

namespace r8b
{
double cascadePassEdge(double transBandPercent, int step)
{
  return std::ldexp((1.0 - transBandPercent / 100.0) / 4.0, -step);
}

HalfbandDesign cachedHalfband(double passEdge, double attenDb)
{
  struct Entry
  {
    double passEdge;
    double attenDb;
    HalfbandDesign design;
  };
  static std::mutex lock;
  static std::vector<Entry> cache;
  std::lock_guard<std::mutex> guard(lock);
  for (const Entry& e : cache)
    if (e.passEdge == passEdge && e.attenDb == attenDb)
      return e.design;
  cache.push_back({passEdge, attenDb, designHalfband(passEdge, attenDb)});
  return cache.back().design;
}
} // namespace r8b
