// Long files in constant memory, a progress line only on a terminal, standard input as a stream.
#include <sndfile.h>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "tests/support/TempFolder.h"
#include "tests/tools/render/RunTool.h"
#include "tests/tools/render/SoundFiles.h"

namespace
{
using rendertest::RunTool;

// Channel `ch` runs at `ch + 1` times the base frequency, so stereo channels differ. The amplitude
// of 0.3 keeps every sample well inside full scale.
double Tone(size_t i, int ch) { return 0.3 * std::sin(0.013 * static_cast<double>(i) * (ch + 1)); }

// Renders 1 second and 600 seconds of the same stereo 48 kHz tone and compares the peak resident
// memory of the two runs.
TEST(Streaming, TenMinutesNeedNoMoreMemoryThanOneSecond)
{
  testsupport::TempFolder dir;
  constexpr int kRate = 48000;
  const std::string shortIn = dir / "short.wav", longIn = dir / "long.wav";
  ASSERT_TRUE(rendertest::WriteLongSound(shortIn, kRate, 2, SF_FORMAT_WAV | SF_FORMAT_PCM_16, kRate, Tone));
  ASSERT_TRUE(rendertest::WriteLongSound(longIn, kRate, 2, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 600 * kRate, Tone));

  const auto small = RunTool({shortIn, dir / "short-out.wav", "--subtype", "PCM_16"});
  ASSERT_EQ(small.exitCode, 0) << small.err;
  const auto large = RunTool({longIn, dir / "long-out.wav", "--subtype", "PCM_16"});
  ASSERT_EQ(large.exitCode, 0) << large.err;
  // 600 seconds at 48000 Hz gives 28800000 frames; the frame count is printed with no separators.
  EXPECT_TRUE(large.out.find("rendered 28800000 frames") != std::string::npos) << large.out;
  // The whole file as doubles would be 460 MB; the bound leaves room for the system's buffers.
  EXPECT_LT(large.peakKiB - small.peakKiB, 4 * 1024) << "1 s: " << small.peakKiB << " KiB, 10 min: " << large.peakKiB
                                                     << " KiB";
  // Both peaks are recorded in the test report, so they can be followed over time even when the
  // test passes.
  RecordProperty("peak_kib_1s", static_cast<int>(small.peakKiB));
  RecordProperty("peak_kib_10min", static_cast<int>(large.peakKiB));
}

TEST(Streaming, ProgressLineOnlyOnATerminal)
{
  testsupport::TempFolder dir;
  rendertest::ToolOptions terminal;
  terminal.terminal = true;
  // On a pseudo-terminal the child's standard output and error both go to the one terminal. That
  // is why `out` holds everything and is what the assertions print.
  const auto onTerminal = RunTool({"--signal", "noise", dir / "a.wav"}, terminal);
  ASSERT_EQ(onTerminal.exitCode, 0) << onTerminal.out;
  EXPECT_NE(onTerminal.out.find("100%"), std::string::npos) << onTerminal.out;
  EXPECT_NE(onTerminal.out.find("x real time"), std::string::npos) << onTerminal.out;
  EXPECT_NE(onTerminal.out.find("elapsed"), std::string::npos) << onTerminal.out;

  // `--quiet` drops the progress line but still prints the "rendered" summary.
  const auto quiet = RunTool({"--signal", "noise", dir / "b.wav", "--quiet"}, terminal);
  ASSERT_EQ(quiet.exitCode, 0) << quiet.out;
  EXPECT_EQ(quiet.out.find("elapsed"), std::string::npos) << quiet.out;
  EXPECT_NE(quiet.out.find("rendered"), std::string::npos) << quiet.out;

  // Not a terminal: the summary and nothing else.
  const auto piped = RunTool({"--signal", "noise", dir / "c.wav"});
  ASSERT_EQ(piped.exitCode, 0) << piped.err;
  EXPECT_EQ(piped.err.find("elapsed"), std::string::npos) << piped.err;
  // The progress line redraws itself with carriage returns, so a '\r' in standard error would show
  // it leaked into a non-terminal run.
  EXPECT_EQ(piped.err.find('\r'), std::string::npos) << piped.err;
  EXPECT_EQ(piped.out.find("elapsed"), std::string::npos);
  // With default settings, the summary reports zero samples of latency.
  EXPECT_NE(piped.out.find("latency: 0 samples"), std::string::npos) << piped.out;
}

TEST(Streaming, StandardInputIsAWavStream)
{
  testsupport::TempFolder dir;
  const std::string in = dir / "in.wav";
  ASSERT_TRUE(rendertest::WriteLongSound(in, 44100, 1, SF_FORMAT_WAV | SF_FORMAT_PCM_24, 44100, Tone));
  for (const bool pipe : {false, true})
  {
    SCOPED_TRACE(pipe ? "pipe" : "file");
    rendertest::ToolOptions options;
    options.stdinPath = in;
    options.stdinPipe = pipe;
    // With stdinPipe set, the bytes arrive through a pipe the tool cannot seek. Without it, the
    // same file is opened as standard input. 2x oversampling runs the signal through both
    // resamplers.
    const auto run = RunTool({"-", dir / "out.wav", "--set", "OS Off/2x/4x=2x"}, options);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    rendertest::Sound input, output;
    ASSERT_TRUE(rendertest::ReadSound(in, input));
    ASSERT_TRUE(rendertest::ReadSound(dir / "out.wav", output));
    // Equal frame counts are checked first, so the sample-by-sample loop below compares aligned
    // positions.
    ASSERT_EQ(output.Frames(), input.Frames());
    ASSERT_EQ(output.rate, 44100);
    // The resamplers' passband: the tone comes through aligned, within a fraction of a percent.
    double worst = 0.0;
    for (size_t i = 0; i < input.samples.size(); ++i)
      worst = std::fmax(worst, std::fabs(output.samples[i] - input.samples[i]));
    // The limit is an absolute 0.01 of full scale, measured at the single worst sample.
    EXPECT_LT(worst, 0.01);
  }

  // The generated sweep lasts 2 seconds, so at 96000 Hz it must hold 192000 frames.
  const auto signal = RunTool({"--signal", "sweep", dir / "sweep.wav", "--rate", "96000"});
  ASSERT_EQ(signal.exitCode, 0) << signal.err;
  rendertest::Sound sweep;
  ASSERT_TRUE(rendertest::ReadSound(dir / "sweep.wav", sweep));
  EXPECT_EQ(sweep.rate, 96000);
  EXPECT_EQ(sweep.Frames(), 2u * 96000u);
}
} // namespace
