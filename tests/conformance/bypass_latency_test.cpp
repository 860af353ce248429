#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/conformance/ConformanceFixture.h"

namespace conformance
{
namespace
{
constexpr double kRate = 48000.0;
constexpr int kBlock = 256;

// Impulses every `spacing` frames from `first` on.
Planar Impulses(int frames, int first, int spacing)
{
  Planar in(2, std::vector<float>(static_cast<size_t>(frames), 0.0f));
  for (int at = first; at < frames; at += spacing)
  {
    in[0][static_cast<size_t>(at)] = 0.5f;
    in[1][static_cast<size_t>(at)] = -0.5f;
  }
  return in;
}

// Processes in blocks, with the host bypass switched at the given block indices.
Planar ProcessSwitching(vst2host::Vst2Instance& plug, const Planar& input, const std::vector<int>& switchBlocks,
                        bool hostBypass)
{
  Planar out(2);
  bool on = false;
  const size_t blocks = input[0].size() / kBlock;
  for (size_t b = 0; b < blocks; ++b)
  {
    if (std::find(switchBlocks.begin(), switchBlocks.end(), static_cast<int>(b)) != switchBlocks.end())
    {
      on = !on;
      if (hostBypass)
        plug.SetBypass(on);
      else
        Set(plug, kBypass, on ? "on" : "off");
    }
    Planar piece(2);
    for (size_t c = 0; c < 2; ++c)
      piece[c].assign(input[c].begin() + static_cast<std::ptrdiff_t>(b * kBlock),
                      input[c].begin() + static_cast<std::ptrdiff_t>((b + 1) * kBlock));
    const Planar o = Process(plug, piece, {kBlock});
    for (size_t c = 0; c < 2; ++c) out[c].insert(out[c].end(), o[c].begin(), o[c].end());
  }
  return out;
}

struct TimingCase
{
  int factor;
  bool hostBypass;
};

// For every oversampling factor the impulse delay is the reported latency, and it stays so while
// the host bypass comes and goes: no impulse lost, none played twice or early.
TEST(Conformance, LatencyAndHostBypassTiming)
{
  for (int factor : {0, 1, 2})
  {
    SCOPED_TRACE(std::string("OS ") + OversamplingText(factor));
    auto plug = Start(kRate, kBlock);
    ASSERT_NE(plug, nullptr);
    Set(*plug, kOversampling, OversamplingText(factor));
    const int latency = plug->InitialDelay();
    if (factor == 0)
    {
      EXPECT_EQ(latency, 0);
    }
    else
    {
      EXPECT_GT(latency, 0);
    }

    // Past the resamplers' fill, impulses 1000 frames apart; the bypass switches every few blocks.
    constexpr int kFirst = 3000, kSpacing = 1000, kFrames = 60 * kBlock;
    const Planar in = Impulses(kFrames, kFirst, kSpacing);
    const Planar out = ProcessSwitching(*plug, in, {20, 27, 33, 34, 41, 50}, true);

    for (int at = kFirst; at + latency + 200 < kFrames; at += kSpacing)
    {
      // Each impulse comes out whole at its place, whichever road it took.
      const size_t expect = static_cast<size_t>(at + latency);
      EXPECT_NEAR(out[0][expect], 0.5f, 0.02f) << "impulse at " << at;
      EXPECT_NEAR(out[1][expect], -0.5f, 0.02f) << "impulse at " << at;
    }
    // No impulse anywhere else. (Coming back from the host bypass, the filters' ringing from before it
    // ends, some 45 dB down: the plug-in saw no audio in between.)
    int stray = 0;
    for (size_t i = static_cast<size_t>(kFirst); i < out[0].size(); ++i)
    {
      const long offset = (static_cast<long>(i) - kFirst - latency) % kSpacing;
      const long distance = std::min(offset, kSpacing - offset);
      if (distance > 150 && std::fabs(out[0][i]) > 0.02f) ++stray;
    }
    EXPECT_EQ(stray, 0) << "samples away from every impulse";
  }
}

double LargestStep(const std::vector<float>& x, size_t from, size_t to)
{
  double step = 0.0;
  for (size_t i = std::max<size_t>(from, 1); i < to; ++i) step = std::max(step, std::fabs(double(x[i]) - x[i - 1]));
  return step;
}

// The plug-in's own bypass cross-fades: switching it on and off makes no step larger than the
// signal's own steps, processed or dry.
TEST(Conformance, OwnBypassFadesWithoutAStep)
{
  for (int factor : {0, 1, 2})
  {
    SCOPED_TRACE(std::string("OS ") + OversamplingText(factor));
    auto plug = Start(kRate, kBlock);
    ASSERT_NE(plug, nullptr);
    Colour(*plug);
    Set(*plug, kSatMode, "classic");
    Set(*plug, kSatStages, "5");
    Set(*plug, kOversampling, OversamplingText(factor));

    // A 200 Hz tone at full level: the saturated wave differs from the dry one by far more than
    // one step of either.
    const int frames = 80 * kBlock;
    Planar in(2, std::vector<float>(static_cast<size_t>(frames)));
    for (int i = 0; i < frames; ++i)
      in[0][static_cast<size_t>(i)] = in[1][static_cast<size_t>(i)] =
        static_cast<float>(0.9 * std::sin(2.0 * 3.141592653589793 * 200.0 * i / kRate));
    const Planar out = ProcessSwitching(*plug, in, {30, 55}, false);

    const size_t on = 30 * kBlock, off = 55 * kBlock;
    const double wetStep = LargestStep(out[0], 10 * kBlock, on);
    const double dryStep = LargestStep(out[0], off - 5 * kBlock, off);
    const double switchStep = std::max(LargestStep(out[0], on, on + 10 * kBlock), LargestStep(out[0], off, off + 10 * kBlock));
    ASSERT_GT(wetStep, 0.0);
    EXPECT_LE(switchStep, 1.25 * std::max(wetStep, dryStep)) << "wet " << wetStep << ", dry " << dryStep;
    // The fade does reach the dry signal.
    EXPECT_NEAR(out[0][off - 1], in[0][off - 1 - static_cast<size_t>(plug->InitialDelay())], 1e-3);
  }
}
} // namespace
} // namespace conformance
