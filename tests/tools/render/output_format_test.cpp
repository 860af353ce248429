// The output's format: from its extension, or from --format and --subtype; an unknown one is
// refused before anything is written; samples clipped by an integer format are counted.
#include <sndfile.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/TempFolder.h"
#include "tests/tools/render/RunTool.h"
#include "tests/tools/render/SoundFiles.h"

namespace
{
using rendertest::RunTool;
using rendertest::Sound;

// Counts the folder's entries, files and subfolders alike, without descending into them. A refused
// render must leave the count at 0, and a finished one at 1, with nothing but OUT.
size_t FilesIn(const std::string& dir)
{
  return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(dir), {}));
}

// Each row renders the built-in sine at --rate 8000. The rows show that extensions are matched
// without regard to case and that --format overrides the extension. By default FLOAT is chosen,
// except PCM_24 for FLAC and VORBIS for OGG.
TEST(OutputFormat, FollowsTheExtensionOrTheOverride)
{
  struct Case
  {
    const char* out;
    std::vector<std::string> options;
    // A 0 here makes the row a refusal, checked against exit code 2 and the message.
    int format; // 0: refused
    const char* message;
  };
  const Case cases[] = {
    {"out.wav", {}, SF_FORMAT_WAV | SF_FORMAT_FLOAT, ""},
    {"OUT.WAV", {}, SF_FORMAT_WAV | SF_FORMAT_FLOAT, ""},
    {"out.flac", {}, SF_FORMAT_FLAC | SF_FORMAT_PCM_24, ""},
    {"out.aif", {}, SF_FORMAT_AIFF | SF_FORMAT_FLOAT, ""},
    {"out.aiff", {}, SF_FORMAT_AIFF | SF_FORMAT_FLOAT, ""},
    {"out.w64", {}, SF_FORMAT_W64 | SF_FORMAT_FLOAT, ""},
    {"out.rf64", {}, SF_FORMAT_RF64 | SF_FORMAT_FLOAT, ""},
    {"out.caf", {}, SF_FORMAT_CAF | SF_FORMAT_FLOAT, ""},
    {"out.au", {}, SF_FORMAT_AU | SF_FORMAT_FLOAT, ""},
    {"out.ogg", {}, SF_FORMAT_OGG | SF_FORMAT_VORBIS, ""},
    {"out.OGA", {}, SF_FORMAT_OGG | SF_FORMAT_VORBIS, ""},
    {"out.mp3", {}, 0, "cannot tell the output format"},
    {"out", {}, 0, "cannot tell the output format"},
    {"out.mp3", {"--format", "wav"}, SF_FORMAT_WAV | SF_FORMAT_FLOAT, ""},
    {"out.wav", {"--format", "FLAC"}, SF_FORMAT_FLAC | SF_FORMAT_PCM_24, ""},
    {"out.wav", {"--format", "rf64", "--subtype", "pcm_24"}, SF_FORMAT_RF64 | SF_FORMAT_PCM_24, ""},
    {"out.flac", {"--subtype", "PCM_16"}, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, ""},
    {"out.wav", {"--subtype", "DOUBLE"}, SF_FORMAT_WAV | SF_FORMAT_DOUBLE, ""},
    {"out.flac", {"--subtype", "FLOAT"}, 0, "libsndfile cannot write FLAC FLOAT"},
    {"out.wav", {"--format", "mp4"}, 0, "is not one of"},
    {"out.wav", {"--subtype", "PCM_12"}, 0, "is not one of"},
  };
  for (const auto& c : cases)
  {
    // A fresh folder per row, so the file count sees only this row's output.
    testsupport::TempFolder dir;
    SCOPED_TRACE(c.out);
    const std::string out = dir / c.out;
    std::vector<std::string> args = {"--signal", "sine", out, "--rate", "8000"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const auto run = RunTool(args);
    // A refused row must fail as a command-line error, before OUT or any temporary file exists.
    if (!c.format)
    {
      EXPECT_EQ(run.exitCode, 2);
      EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
      EXPECT_EQ(FilesIn(dir.Path()), 0u);
      continue;
    }
    ASSERT_EQ(run.exitCode, 0) << run.err;
    Sound written;
    ASSERT_TRUE(rendertest::ReadSound(out, written));
    EXPECT_EQ(written.format, c.format);
    // 16000 frames at 8000 Hz: the sine signal lasts two seconds.
    EXPECT_EQ(written.Frames(), 16000u);
    EXPECT_EQ(FilesIn(dir.Path()), 1u); // no temporary file left
  }
}

TEST(OutputFormat, SamplesBeyondFullScaleAreCountedForIntegerFormatsOnly)
{
  testsupport::TempFolder dir;
  const std::string in = dir / "loud.wav";
  // Every 10th sample of 2000 stereo frames is 1.5, and -1.25 every 25th frame on the right.
  const Sound loud = rendertest::MakeSound(48000, 2, SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2000, [](size_t i, int ch) {
    if (ch == 0) return i % 10 == 0 ? 1.5 : 0.25;
    return i % 25 == 0 ? -1.25 : -1.0;
  });
  ASSERT_TRUE(rendertest::WriteSound(in, loud));
  // The left channel has 200 samples at 1.5, one per 10 of the 2000 frames. The right channel has
  // 80 samples at -1.25, one per 25 frames. The other right samples sit at exactly -1.0 and are
  // not counted, so 280 are expected.
  const std::string expected = "clipped " + std::to_string(200 + 80) + " samples";

  for (const char* name : {"out.flac", "out16.wav"})
  {
    SCOPED_TRACE(name);
    std::vector<std::string> args = {in, dir / name};
    // out.flac keeps FLAC's default PCM_24, and out16.wav is forced to PCM_16, so both are integer
    // formats.
    if (std::string(name) == "out16.wav") args.insert(args.end(), {"--subtype", "PCM_16"});
    const auto run = RunTool(args);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find(expected), std::string::npos) << run.err;
    Sound clipped;
    ASSERT_TRUE(rendertest::ReadSound(dir / name, clipped));
    // Frame 0 is loud on both channels, since 0 % 10 and 0 % 25 are both 0. The 1e-4 tolerance
    // allows for the 16-bit step of about 3e-5.
    EXPECT_NEAR(clipped.At(0, 0), 1.0, 1e-4); // at full scale, not wrapped
    EXPECT_NEAR(clipped.At(0, 1), -1.0, 1e-4);
  }

  // Float keeps them as they are, and says nothing.
  const auto run = RunTool({in, dir / "float.wav"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err.find("clipped"), std::string::npos) << run.err;
  Sound kept;
  ASSERT_TRUE(rendertest::ReadSound(dir / "float.wav", kept));
  // Exact equality holds because 1.5 and -1.25 are exactly representable in 32-bit float.
  EXPECT_DOUBLE_EQ(kept.At(0, 0), 1.5);
  EXPECT_DOUBLE_EQ(kept.At(0, 1), -1.25);
}
} // namespace
