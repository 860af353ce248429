// Parameter names in any case, values with their units, whole rates, truncated inputs, and the
// places searched for the library: through the built tool where a user meets them.
#include <sndfile.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"
#include "tests/tools/render/RunTool.h"
#include "tests/tools/render/SoundFiles.h"
#include "tools/render/PluginParameters.h"
#include "tools/render/Renderer.h"
#include "tools/render/SoundFileReader.h"

namespace
{
using rendertest::RunTool;

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(CommandLine, NamesInAnyCaseValuesWithUnitsWholeRates)
{
  struct Case
  {
    std::vector<std::string> options;
    int exitCode;
    const char* message; // in standard error for a refusal
  };
  const Case cases[] = {
    {{"--set", "saturation odd harmonics=40"}, 0, ""},
    {{"--set", "CLIP CEILING=-3dB"}, 0, ""},
    {{"--set", "Clip Ceiling=-3 db"}, 0, ""},
    {{"--set", "Mix=50%"}, 0, ""},
    {{"--set", "Input Trim=+6 dB"}, 0, ""},
    {{"--set", "VU Reference=-20dBFS"}, 0, ""},
    {{"--set", "mix=wet"}, 0, ""},
    {{"--set", "Mix=50dB"}, 2, "\"Mix\" takes 0 to 100 % or dry, wet, not \"50dB\""},
    {{"--set", "Clip Ceiling=-3%"}, 2, "\"Clip Ceiling\" takes -60 to 0 dB, not \"-3%\""},
    {{"--set", "Saturation=1"}, 2, "no parameter is named \"Saturation\""},
    {{"--rate", "44100"}, 0, ""},
    {{"--rate", "1536000"}, 0, ""},
    {{"--rate", "48000.5"}, 2, "--rate expects a whole number of Hz from 1 to 1536000, got \"48000.5\""},
    {{"--rate", "1536001"}, 2, "from 1 to 1536000"},
  };
  testsupport::TempFolder dir;
  for (const Case& c : cases)
  {
    std::string shown;
    for (const auto& o : c.options) shown += " " + o;
    SCOPED_TRACE(shown);
    const std::string out = dir / "out.wav";
    std::filesystem::remove(out);
    std::vector<std::string> args = {"--signal", "sine", out, "--quiet", "--no-default-preset"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const auto run = RunTool(args);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    EXPECT_TRUE(Has(run.err, c.message)) << run.err;
    EXPECT_EQ(std::filesystem::exists(out), c.exitCode == 0);
  }
}

TEST(CommandLine, AnAmbiguousNameListsTheCandidates)
{
  std::string error;
  const std::vector<std::string> names = {"Drive", "DRIVE", "Tone", "Mix"};
  EXPECT_EQ(render::FindName(names, "Drive", error), 0); // the exact name wins
  EXPECT_EQ(render::FindName(names, "tone", error), 2);
  EXPECT_EQ(render::FindName(names, "drive", error), -1);
  EXPECT_EQ(error, "\"drive\" could be \"Drive\" or \"DRIVE\"; give the name in its own case");
  EXPECT_EQ(render::FindName(names, "Gain", error), -1);
  EXPECT_TRUE(Has(error, "no parameter is named \"Gain\""));
}

TEST(CommandLine, ListParamsShowsTheUnitOfEveryLevel)
{
  const auto list = RunTool({"--list-params", "--no-default-preset"});
  ASSERT_EQ(list.exitCode, 0) << list.err;
  for (const char* line : {"Clip Ceiling                  dB    -60 to 0, step 0.1; default -0.1",
                           "Input Trim                    dB    -24 to 24", "Mix                           %     0 to 100",
                           "VU Reference                  dBFS  -36 to 0"})
    EXPECT_TRUE(Has(list.out, line)) << line << "\n" << list.out;
}

TEST(CommandLine, ATruncatedInputIsRenderedWithAWarning)
{
  struct Case
  {
    const char* name;
    int format;
    int channels;
    size_t frames;
    uintmax_t keptBytes; // the header and what is left of the samples
    int exitCode;
    int64_t framesThere; // -1: as many as decode before the decoder's error
  };
  const Case cases[] = {
    {"cut.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 48000, 44 + 10000 * 2, 0, 10000},
    {"cut.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_24, 1, 48000, 54 + 9000 * 3, 0, 9000},
    // Cut mid-frame, as 7 of 8 cut points of a stereo float file are.
    {"cut-float.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, 48000, 100000, 0, 12489},
    // The decoder fails at the cut: what decoded is rendered.
    {"cut.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_24, 2, 240000, 200000, 0, -1},
    // Cut within the first frame: nothing decodes, which stays an error.
    {"cut-early.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_24, 2, 240000, 9000, 1, 0},
  };
  testsupport::TempFolder dir;
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    const std::string in = dir / c.name;
    // Noise, so the FLAC encoder cannot squeeze the frames into a few bytes.
    uint32_t seed = 1;
    ASSERT_TRUE(rendertest::WriteLongSound(in, 48000, c.channels, c.format, c.frames, [&seed](size_t, int) {
      seed = seed * 1664525u + 1013904223u;
      return 0.5 * (static_cast<double>(seed >> 8) / 16777216.0 - 0.5);
    }));
    // A whole file says nothing of the kind.
    const auto full = RunTool({in, dir / "out.wav", "--quiet"});
    ASSERT_EQ(full.exitCode, 0) << full.err;
    EXPECT_FALSE(Has(full.err, "truncated")) << full.err;

    // The header still promises every frame.
    std::filesystem::resize_file(in, c.keptBytes);
    std::filesystem::remove(dir / "out.wav");
    const auto run = RunTool({in, dir / "out.wav", "--quiet"});
    ASSERT_EQ(run.exitCode, c.exitCode) << run.err;
    if (c.exitCode != 0)
    {
      EXPECT_TRUE(Has(run.err, "cannot read the input's samples")) << run.err;
      EXPECT_FALSE(std::filesystem::exists(dir / "out.wav"));
      continue;
    }
    rendertest::Sound out;
    ASSERT_TRUE(rendertest::ReadSound(dir / "out.wav", out));
    const int64_t there = c.framesThere >= 0 ? c.framesThere : static_cast<int64_t>(out.Frames());
    EXPECT_GT(there, 0);
    EXPECT_EQ(static_cast<int64_t>(out.Frames()), there);
    EXPECT_TRUE(Has(run.err, "render: " + in + " is truncated: its header says " + std::to_string(c.frames) +
                               " frames, " + std::to_string(there) + " are there (all rendered)"))
      << run.err;
  }
}

TEST(CommandLine, PromisedFramesFromTheReadersLog)
{
  struct Case
  {
    const char* log;
    int64_t frames;
    int frameBytes;
    int64_t promised;
  };
  const Case cases[] = {
    {"RIFF : 480036 (should be 20036)\nWAVE\ndata : 480000 (should be 20000)\nEnd\n", 10000, 2, 240000},
    {"RIFF : 96036\nWAVE\ndata : 96000\nEnd\n", 48000, 2, -1},
    {"FORM : 720080 (should be 29992)\n COMM : 18\n  Frames      : 240000\n SSND : 720008 (should be 29920)\n"
     "*** Frame count read from 'COMM' chunk (240000) not equal to frame count\n",
     9970, 3, 240000},
    {" COMM : 18\n  Frames      : 240000\n", 240000, 3, -1},
    // Cut mid-frame (stereo float): the header's size still says how many frames it promised.
    {"fact : 4\n  frames  : 48000\ndata : 384000 (should be 99912)\n", 12489, 8, 48000},
    // No fixed frame size (ADPCM): the fact chunk's count.
    {"fact : 4\n  frames  : 96000\ndata : 48640 (should be 20000)\n", 39000, 0, 96000},
    {"data : 48640 (should be 20000)\n", 39000, 0, -1},
    {"", 0, 2, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(render::PromisedFrames(c.log, c.frames, c.frameBytes), c.promised) << c.log;
}

TEST(CommandLine, NoLibraryNamesEveryPlaceLooked)
{
  const std::vector<std::string> places = {"/nowhere/lib/vst/Ombrelnogpu-vst2.so", "/nowhere/build/Ombrelnogpu-vst2.so"};
  EXPECT_EQ(render::FirstExisting(places), "");
  render::Renderer renderer(48000.0, 512, 2, render::FirstExisting(places));
  EXPECT_FALSE(renderer.IsReady());
  // The message names the tool's own places; each is one of them.
  const auto own = render::PluginLibraryPlaces();
  ASSERT_GE(own.size(), 2u);
  EXPECT_EQ(render::NoLibraryMessage(places),
            "the VST 2 library is not found; looked for /nowhere/lib/vst/Ombrelnogpu-vst2.so, "
            "/nowhere/build/Ombrelnogpu-vst2.so");
  for (const auto& place : own) EXPECT_TRUE(Has(renderer.Error(), place)) << renderer.Error();
  EXPECT_EQ(render::FirstExisting(own), render::PluginLibraryPath());
}
} // namespace
