/*
 * Checks the vectorised sin, cos and exp on each SIMD path against the C library. It covers
 * relative error over dense grids, wide ranges and points a few ulps from k pi/2 and k ln 2,
 * special values compared bit for bit, subnormal exp results, and every tail length with input and
 * output in the same buffer. kFunctions pairs a name with its vector and library functions. Ranges
 * and the special cases name a function as a string, and each test finds it by a linear scan of
 * kFunctions. The worst error of each range is printed even when the test passes.
 */
#include "platform/simd/VectorMath.h"
#include "tests/support/SimdPathTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

namespace
{
using simd::SimdPath;
constexpr double kPi = std::numbers::pi;
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Relative bound, used as an absolute one where the library returns exactly zero.
constexpr double kMaxRelError = 1e-14;

using VecFn = void (*)(const double*, double*, int, SimdPath);
using LibFn = double (*)(double);

// The name is the key that ranges and special cases use to look up the function.
struct Function
{
  const char* name;
  VecFn vec;
  LibFn lib;
};

const Function kFunctions[] = {
  {"sin", simd::Sin, [](double x) { return std::sin(x); }},
  {"cos", simd::Cos, [](double x) { return std::cos(x); }},
  {"exp", simd::Exp, [](double x) { return std::exp(x); }},
};

// n evenly spaced points with both ends included, for example Grid(-2, 2, 5) = -2, -1, 0, 1, 2. n
// must be at least 2, since n - 1 is the divisor.
std::vector<double> Grid(double from, double to, int n)
{
  std::vector<double> v(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i)
    v[static_cast<size_t>(i)] = from + (to - from) * i / (n - 1);
  return v;
}

// k * step for k in [-count, count], and a few units in the last place either side.
std::vector<double> NearMultiples(double step, int count)
{
  std::vector<double> v;
  for (int k = -count; k <= count; ++k)
  {
    double x = k * step;
    for (int u = 0; u < 4; ++u)
    {
      v.push_back(x);
      // Traced over u, each k pushes k*step, one ulp below it, and one, two and three ulps above
      // it: eight values with repeats.
      v.push_back(std::nextafter(k * step, u % 2 ? kInf : -kInf));
      x = std::nextafter(x, kInf);
    }
  }
  return v;
}

struct Range
{
  const char* function;
  const char* what;
  std::vector<double> x;
};

std::vector<Range> Ranges()
{
  const double tiny = std::numeric_limits<double>::denorm_min();
  // Grid spacings: 1e-5 on [-2, 2], 0.2 on [-1e5, 1e5], 1.6e-5 on [-3.2, 3.2], and about 1.4e-3
  // across the normal exp results.
  return {
    // What the saturator reaches: cos(x), sin(pi/2 x) and the classic sin(k x) for |x| <= 1 + 1e-7.
    {"sin", "[-2, 2] dense", Grid(-2.0, 2.0, 400001)},
    {"sin", "[-1e5, 1e5]", Grid(-1e5, 1e5, 1000001)},
    {"sin", "near k pi/2, |k| <= 2000", NearMultiples(kPi / 2, 2000)},
    {"sin", "tiny and subnormal", {tiny, -tiny, 1e-310, -1e-310, 1e-200, 1e-20, -1e-9}},
    {"cos", "[-2, 2] dense", Grid(-2.0, 2.0, 400001)},
    {"cos", "[-1e5, 1e5]", Grid(-1e5, 1e5, 1000001)},
    {"cos", "near k pi/2, |k| <= 2000", NearMultiples(kPi / 2, 2000)},
    {"cos", "tiny and subnormal", {tiny, -tiny, 1e-310, 1e-200, 1e-20, -1e-9}},
    // Crisp: exp(-pi x) for |x| <= 1 + 1e-7.
    {"exp", "[-3.2, 3.2] dense", Grid(-3.2, 3.2, 400001)},
    {"exp", "normal results [-708, 709.7]", Grid(-708.0, 709.7, 1000001)},
    {"exp", "near k ln 2, |k| <= 1000", NearMultiples(std::numbers::ln2, 1000)},
    {"exp", "tiny", {tiny, -tiny, 1e-310, 1e-200, 1e-20, -1e-9}},
  };
}

class VectorMath : public SimdPathTest
{
};

TEST_P(VectorMath, RelativeErrorAgainstTheCLibrary)
{
  std::printf("%-4s %-30s %12s\n", "fn", "range", "max rel err");
  for (const Range& r : Ranges())
  {
    const Function* f = nullptr;
    for (const Function& c : kFunctions)
      if (std::string(c.name) == r.function)
        f = &c;
    // A range whose function name matches no entry fails here, so f is never dereferenced as null.
    ASSERT_NE(f, nullptr);
    std::vector<double> y(r.x.size());
    f->vec(r.x.data(), y.data(), static_cast<int>(r.x.size()), GetParam());
    double worst = 0.0;
    for (size_t i = 0; i < r.x.size(); ++i)
    {
      const double want = f->lib(r.x[i]);
      // For example, sin(0) has want 0, so the error there is simply |y|.
      const double err = want == 0.0 ? std::fabs(y[i]) : std::fabs(y[i] - want) / std::fabs(want);
      // The assert stops at the first point out of bounds, so the printed table ends before the
      // failing range.
      ASSERT_LE(err, kMaxRelError) << r.function << "(" << r.x[i] << ") = " << y[i] << ", not " << want;
      worst = std::max(worst, err);
    }
    std::printf("%-4s %-30s %12.3g\n", r.function, r.what, worst);
  }
}

TEST_P(VectorMath, SpecialValues)
{
  const double denorm = std::numeric_limits<double>::denorm_min();
  struct Case
  {
    const char* function;
    double x;
    double want; // compared bit for bit (NaN: any NaN)
  };
  // sin(1e300) and cos(-1e300) must equal the library bit for bit, so the huge-argument reduction
  // has to agree exactly.
  const Case cases[] = {
    {"sin", 0.0, 0.0},     {"sin", -0.0, -0.0},   {"sin", kInf, kNaN},    {"sin", -kInf, kNaN},
    {"sin", kNaN, kNaN},   {"sin", denorm, denorm}, {"sin", 1e300, std::sin(1e300)},
    {"cos", 0.0, 1.0},     {"cos", -0.0, 1.0},    {"cos", kInf, kNaN},    {"cos", kNaN, kNaN},
    {"cos", -1e300, std::cos(-1e300)},
    {"exp", 0.0, 1.0},     {"exp", -0.0, 1.0},    {"exp", kInf, kInf},    {"exp", -kInf, 0.0},
    {"exp", kNaN, kNaN},   {"exp", 710.0, kInf},  {"exp", 1000.0, kInf},  {"exp", -1000.0, 0.0},
    {"exp", -800.0, 0.0},
  };
  for (const Case& c : cases)
  {
    double y = 0.0;
    for (const Function& f : kFunctions)
      if (std::string(f.name) == c.function)
        f.vec(&c.x, &y, 1, GetParam());
    // NaN compares unequal to everything, so any NaN passes. Otherwise the signbit check separates
    // -0.0 from 0.0, which == treats as equal.
    if (std::isnan(c.want))
      EXPECT_TRUE(std::isnan(y)) << c.function << "(" << c.x << ") = " << y;
    else
      EXPECT_TRUE(y == c.want && std::signbit(y) == std::signbit(c.want))
        << c.function << "(" << c.x << ") = " << y << ", not " << c.want;
  }
}

TEST_P(VectorMath, SubnormalExpResultsWithinOneStep)
{
  // Below 2^-1022 the result has fewer bits; it must still be the nearest value or its neighbour.
  const std::vector<double> x = Grid(-745.0, -708.5, 20001);
  std::vector<double> y(x.size());
  simd::Exp(x.data(), y.data(), static_cast<int>(x.size()), GetParam());
  // The tolerance is one subnormal step plus epsilon times the value. Near -745 the result is
  // close to denorm_min, so that is about one step. At -708.5 the result lies just below 2^-1022.
  for (size_t i = 0; i < x.size(); ++i)
    ASSERT_LE(std::fabs(y[i] - std::exp(x[i])), std::numeric_limits<double>::denorm_min() * 1.0 +
                                                     std::numeric_limits<double>::epsilon() * std::exp(x[i]))
      << x[i];
}

TEST_P(VectorMath, InPlaceAndEveryTailLength)
{
  // Lengths that leave every possible remainder after whole vectors, arguments in place.
  for (int n = 0; n <= 19; ++n)
  {
    // Asking for n + 2 points keeps Grid's divisor positive even for n = 0 and 1; the resize then
    // drops the extra points.
    std::vector<double> x = Grid(-3.0, 2e5, n + 2);
    x.resize(static_cast<size_t>(n));
    std::vector<double> y = x;
    // Input and output are the same buffer.
    simd::Sin(y.data(), y.data(), n, GetParam());
    for (int i = 0; i < n; ++i)
      ASSERT_NEAR(y[static_cast<size_t>(i)], std::sin(x[static_cast<size_t>(i)]), 1e-14) << n << " " << i;
  }
}

OMB_INSTANTIATE_SIMD_PATHS(VectorMath);
} // namespace
