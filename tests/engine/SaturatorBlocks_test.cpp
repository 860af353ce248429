#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/Saturator.h"
#include "platform/os/Rand.h"
#include "tests/support/ReferenceSaturator.h"
#include "tests/support/SimdPathTest.h"

namespace
{
std::vector<double> Signal()
{
  std::vector<double> x;
  for (int i = 0; i < 6000; ++i)
    x.push_back(1.1 * std::sin(0.013 * i) + 0.2 * std::sin(0.37 * i));
  // Values the chain treats specially: exact zeros, the offset's zero, the clamps, NaN.
  for (double v : {0.0, -0.0, -1e-7, 1.0, -1.0, 1.5, -3.0, 1e-300})
    x.push_back(v);
  return x;
}

class SaturatorBlocks : public SimdPathTest
{
};

// Block lengths that split the drift periods and vectors anywhere: the same samples as one sample
// at a time through the C library, and the same draws.
TEST_P(SaturatorBlocks, MatchTheScalarSaturator)
{
  const std::vector<double> in = Signal();
  for (int mode = 0; mode < kNumSatModes; ++mode)
    for (int stages : {1, 2, 5})
      for (double fluctuation : {0.0, 30.0})
      {
        os::Srand(3);
        Saturator s;
        s.Reset(9600.0); // short drift periods
        s.SetParams(fluctuation, 70.0, 60.0, mode, stages);
        ReferenceSaturator ref(s);

        os::Srand(11);
        std::vector<double> out(in.size());
        const int lengths[] = {1, 7, 256, 3, 100, 255};
        for (size_t pos = 0, k = 0; pos < in.size(); ++k)
        {
          const int n = std::min(lengths[k % 6], static_cast<int>(in.size() - pos));
          s.Process(in.data() + pos, out.data() + pos, n);
          pos += static_cast<size_t>(n);
        }
        const int afterBlocks = os::Rand();

        os::Srand(11);
        double worst = 0.0;
        for (size_t i = 0; i < in.size(); ++i)
          worst = std::max(worst, std::fabs(out[i] - ref.Process(in[i])));
        EXPECT_EQ(os::Rand(), afterBlocks) << "mode " << mode;
        EXPECT_EQ(s.mDriftCounter, ref.DriftCounter()) << "mode " << mode;
        // Crisp's even part as the reference computes it (a quotient of two tanh near 0) loses
        // digits where the stage input nears -1e-7; the closed form does not.
        EXPECT_LE(worst, mode == kSatCrisp ? 1e-9 : 1e-12) << "mode " << mode << " stages " << stages << " fluctuation " << fluctuation;
      }
}

TEST_P(SaturatorBlocks, NaNStaysNaNWithoutTouchingTheFilter)
{
  for (int mode : {kSatClean, kSatWarm, kSatCrisp})
  {
    Saturator s;
    s.Reset(48000.0);
    s.SetParams(0.0, 50.0, 50.0, mode, 5);
    std::vector<double> x(9, 0.4);
    x[5] = std::nan("");
    s.Process(x.data(), x.data(), 9);
    EXPECT_TRUE(std::isnan(x[5])) << mode;
    EXPECT_TRUE(std::isfinite(x[6]) && std::isfinite(s.mFilterLp1) && std::isfinite(s.mFilterLp2)) << mode;
  }
}

OMB_INSTANTIATE_SIMD_PATHS(SaturatorBlocks);
} // namespace
