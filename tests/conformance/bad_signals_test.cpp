#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "tests/conformance/ConformanceFixture.h"

namespace conformance
{
namespace
{
struct BadSignal
{
  const char* name;
  std::function<float(int i)> sample; // during the bad part; clean tones follow
};

const BadSignal kBadSignals[] = {
  {"NaN", [](int i) { return i % 3 == 0 ? std::numeric_limits<float>::quiet_NaN() : 0.25f; }},
  {"+infinity", [](int) { return std::numeric_limits<float>::infinity(); }},
  {"-infinity", [](int i) { return i % 2 ? -std::numeric_limits<float>::infinity() : 0.5f; }},
  {"subnormal", [](int i) { return (i % 2 ? 1.0f : -1.0f) * std::numeric_limits<float>::denorm_min() * 1000.0f; }},
  {"DC", [](int) { return 1.0f; }},
  {"full-scale square", [](int i) { return (i / 50) % 2 ? 1.0f : -1.0f; }},
  {"loud burst", [](int i) { return 1000.0f * std::sin(0.05f * static_cast<float>(i)); }},
};

// After every kind of bad input the output is finite again once the input is, and nothing crashes.
TEST(Conformance, BadSignals)
{
  constexpr double kRate = 48000.0;
  for (const BadSignal& bad : kBadSignals)
    for (int factor : {0, 1, 2})
      for (bool colour : {false, true})
      {
        SCOPED_TRACE(std::string(bad.name) + ", OS " + OversamplingText(factor) + (colour ? ", coloured" : ""));
        auto plug = Start(kRate, 256);
        ASSERT_NE(plug, nullptr);
        if (colour) Colour(*plug);
        Set(*plug, kOversampling, OversamplingText(factor));
        Set(*plug, kMeterMode, "EBU SL");

        const int badFrames = 4800, cleanFrames = 24000;
        Planar input = Tones(badFrames + cleanFrames, kRate);
        for (auto& ch : input)
          for (int i = 0; i < badFrames; ++i) ch[static_cast<size_t>(i)] = bad.sample(i);
        const Planar out = Process(*plug, input, {256});

        // The resamplers' and meters' memory is short: well within 0.1 s everything is clean.
        const size_t from = static_cast<size_t>(badFrames + plug->InitialDelay() + 4800);
        int bads = 0;
        for (const auto& ch : out)
          for (size_t i = from; i < ch.size(); ++i)
            if (!std::isfinite(ch[i]) || IsSubnormal(ch[i])) ++bads;
        EXPECT_EQ(bads, 0);
        // Still processing: the clean tones come out.
        float peak = 0.0f;
        for (size_t i = from; i < out[0].size(); ++i) peak = std::max(peak, std::fabs(out[0][i]));
        EXPECT_GT(peak, 0.05f);
      }
}
} // namespace
} // namespace conformance
