#include "platform/r8b/CDSPResampler.h"
#include "tests/platform/r8b/resampler_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

using r8b::CDSPResampler24_44k;
using namespace r8btest;

namespace
{
// The round trip (up by F, nothing, down by F) as a base-rate FIR, g[0] at the centre.
struct RoundTrip
{
  std::vector<double> taps; // g[-q .. q]
  int centre = 0;

  double gain(double cyclesPerSample) const
  {
    double acc = taps[static_cast<size_t>(centre)];
    for (int k = 1; k <= centre; ++k)
      acc += 2.0 * taps[static_cast<size_t>(centre + k)] * std::cos(2.0 * std::numbers::pi * cyclesPerSample * k);
    return acc;
  }
};

RoundTrip roundTrip(int factor, double rate)
{
  CDSPResampler24_44k up(rate, factor * rate, 4096);
  CDSPResampler24_44k down(factor * rate, rate, 4096 * factor);
  const int q = measuredLatency(down, factor);
  // The output is aligned with the input: the response to an impulse at `at` is centred there.
  const size_t at = 1000;
  std::vector<double> in(4096, 0.0);
  in[at] = 1.0;
  const std::vector<double> out = stream(down, stream(up, in, {4096}), {4096 * factor});
  RoundTrip rt;
  rt.centre = q;
  rt.taps.assign(out.begin() + static_cast<long>(at) - q, out.begin() + static_cast<long>(at) + q + 1);
  // Nothing beyond the reported reach.
  for (size_t j = 0; j < out.size(); ++j)
  {
    if (j + static_cast<size_t>(q) < at || j > at + static_cast<size_t>(q))
    {
      EXPECT_EQ(out[j], 0.0) << "sample " << j;
    }
  }
  return rt;
}

const double kPassEdge = 0.46; // of the base rate: 0.92 of its Nyquist frequency

TEST(CDSPResamplerQualityTest, RoundTripIsLinearPhaseUnityAtDcAndFlatOverThePassBand)
{
  const double rates[] = {22050.0, 44100.0, 48000.0, 96000.0, 192000.0};
  for (int factor : {2, 4})
  {
    // The filters work on the ratio alone; the rate only moves the 1 kHz test tone.
    const RoundTrip rt = roundTrip(factor, 48000.0);
    SCOPED_TRACE(testing::Message() << "factor " << factor);
    for (int k = 1; k <= rt.centre; ++k)
      ASSERT_EQ(rt.taps[static_cast<size_t>(rt.centre - k)], rt.taps[static_cast<size_t>(rt.centre + k)]);
    EXPECT_NEAR(rt.gain(0.0), 1.0, 1e-12);
    for (double rate : rates)
      EXPECT_NEAR(toDb(std::fabs(rt.gain(1000.0 / rate))), 0.0, 0.01) << "1 kHz at " << rate;
    double worst = 0.0;
    for (int i = 0; i <= 4600; ++i)
      worst = std::max(worst, std::fabs(toDb(std::fabs(rt.gain(kPassEdge * i / 4600.0)))));
    EXPECT_LE(worst, 0.01);
  }
}

// Coherent tones: N base samples hold whole periods, so every component falls on a DFT bin.
constexpr size_t kPeriod = 1000;
const size_t kBandBins[] = {1, 100, 250, 400, 440, 455, 459, 460}; // 460 = the pass band edge

std::vector<double> tone(size_t bin, size_t period, size_t length)
{
  std::vector<double> v(length);
  for (size_t n = 0; n < length; ++n)
    v[n] = std::sin(2.0 * std::numbers::pi * static_cast<double>((bin * n) % period) / period);
  return v;
}

TEST(CDSPResamplerQualityTest, ImagesOfPassBandTonesAreBelowTheStopBandAttenuation)
{
  for (int factor : {2, 4})
  {
    const size_t f = static_cast<size_t>(factor);
    for (size_t k : kBandBins)
    {
      SCOPED_TRACE(testing::Message() << "factor " << factor << " tone at " << k / 1000.0 << " fs");
      CDSPResampler24_44k up(48000.0, factor * 48000.0, 1000);
      const std::vector<double> y = stream(up, tone(k, kPeriod, 3 * kPeriod + 200), {1000});
      // The last whole base period, at the high rate (the output is aligned with the input).
      const size_t start = 2 * kPeriod * f;
      ASSERT_GE(y.size(), start + kPeriod * f);
      const double signal = binAmplitude(y, start, kPeriod * f, k);
      EXPECT_NEAR(signal, 1.0, 1e-3);
      // Images lie at m fs - k and m fs + k up to the high rate's Nyquist frequency.
      for (size_t m = 1; m <= f / 2; ++m)
        for (int sign : {-1, 1})
        {
          if (sign > 0 && m == f / 2)
            continue; // mirror of m fs - k
          const size_t bin = sign < 0 ? m * kPeriod - k : m * kPeriod + k;
          EXPECT_LE(toDb(binAmplitude(y, start, kPeriod * f, bin) / signal), -kAttenDb) << "image bin " << bin;
        }
    }
  }
}

TEST(CDSPResamplerQualityTest, AliasesLandingInThePassBandAreBelowTheStopBandAttenuation)
{
  for (int factor : {2, 4})
  {
    const size_t f = static_cast<size_t>(factor);
    for (size_t a : kBandBins)
      for (size_t m = 1; m <= f / 2; ++m)
        for (int sign : {-1, 1})
        {
          if (sign > 0 && m == f / 2)
            continue;
          // A high-rate tone that folds onto base-rate bin a.
          const size_t bin = sign < 0 ? m * kPeriod - a : m * kPeriod + a;
          SCOPED_TRACE(testing::Message() << "factor " << factor << " tone at " << bin / 1000.0 << " fs, alias at "
                                          << a / 1000.0 << " fs");
          CDSPResampler24_44k down(factor * 48000.0, 48000.0, 1000 * factor);
          const std::vector<double> y = stream(down, tone(bin, kPeriod * f, 3 * kPeriod * f), {1000 * factor});
          ASSERT_GE(y.size(), 3 * kPeriod - 200);
          const size_t start = y.size() - kPeriod;
          EXPECT_LE(toDb(binAmplitude(y, start, kPeriod, a)), -kAttenDb);
        }
  }
}
} // namespace
