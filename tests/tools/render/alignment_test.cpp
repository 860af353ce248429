// Impulses through the plug-in at every oversampling factor and several block sizes: aligned,
// each comes out at its own index; raw (--no-align), exactly the reported latency late.
#include <sndfile.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/support/TempFolder.h"
#include "tests/tools/render/RunTool.h"
#include "tests/tools/render/SoundFiles.h"

namespace
{
using rendertest::Sound;

int ReportedLatency(const std::string& out)
{
  const size_t at = out.find("latency: ");
  return at == std::string::npos ? -1 : std::stoi(out.substr(at + 9));
}

// The sample of largest magnitude in a window around `center`, as an index.
size_t PeakNear(const Sound& s, size_t center, int channel, size_t radius)
{
  const size_t from = center > radius ? center - radius : 0;
  const size_t to = std::min(s.Frames(), center + radius + 1);
  size_t best = from;
  for (size_t i = from; i < to; ++i)
    if (std::fabs(s.At(i, channel)) > std::fabs(s.At(best, channel))) best = i;
  return best;
}

TEST(Alignment, ImpulsesKeepTheirIndexAlignedAndComeLateByTheLatencyRaw)
{
  constexpr size_t kFrames = 3 * 4096 + 123;
  const size_t impulses[] = {0, kFrames / 2, kFrames - 1};
  testsupport::TempFolder dir;
  const std::string in = dir / "impulses.wav", out = dir / "out.wav";
  const Sound input = rendertest::MakeSound(48000, 2, SF_FORMAT_WAV | SF_FORMAT_FLOAT, kFrames, [&](size_t i, int) {
    return i == impulses[0] || i == impulses[1] || i == impulses[2] ? 1.0 : 0.0;
  });
  ASSERT_TRUE(rendertest::WriteSound(in, input));

  for (const char* factor : {"off", "2x", "4x"})
    for (const char* block : {"64", "512", "4096"})
      for (const bool align : {true, false})
      {
        SCOPED_TRACE(std::string(factor) + ", block " + block + (align ? ", aligned" : ", raw"));
        std::vector<std::string> args = {in, out, "--set", std::string("OS Off/2x/4x=") + factor, "--block", block};
        if (!align) args.push_back("--no-align");
        const auto run = rendertest::RunTool(args);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const int latency = ReportedLatency(run.out);
        if (std::string(factor) == "off") EXPECT_EQ(latency, 0);
        else EXPECT_GT(latency, 0);

        Sound output;
        ASSERT_TRUE(rendertest::ReadSound(out, output));
        ASSERT_EQ(output.Frames(), kFrames);
        const size_t shift = align ? 0 : static_cast<size_t>(latency);
        for (const size_t at : impulses)
        {
          if (at + shift >= kFrames) continue; // raw: past the cut end
          for (int ch = 0; ch < 2; ++ch)
          {
            const size_t peak = PeakNear(output, at + shift, ch, 256);
            EXPECT_EQ(peak, at + shift) << "impulse at " << at;
            // Whole: the resamplers pass the impulse at full height.
            EXPECT_NEAR(output.At(peak, ch), 1.0, 0.02) << "impulse at " << at;
          }
        }
      }
}
} // namespace
