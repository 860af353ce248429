// Files users have, made by libsndfile: each renders at the plug-in's defaults to the same
// samples, or is refused with a message that says why.
#include <sndfile.h>

#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/TempFolder.h"
#include "tests/tools/render/RunTool.h"
#include "tests/tools/render/SoundFiles.h"

namespace
{
using rendertest::ReadSound;
using rendertest::RunTool;
using rendertest::Sound;

struct InputCase
{
  const char* file;
  int format;
  int rate;
  int channels;
  size_t frames;
  const char* refusal; // "" when it renders
};

TEST(InputFormats, EachFileRendersToItsOwnSamplesOrIsRefusedClearly)
{
  const InputCase cases[] = {
    {"pcm16.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2, 11025, ""},
    {"pcm24.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 48000, 1, 12000, ""},
    {"pcm32.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_32, 96000, 2, 24000, ""},
    {"float.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 8000, 2, 2000, ""},
    {"extensible24.wav", SF_FORMAT_WAVEX | SF_FORMAT_PCM_24, 48000, 2, 12000, ""},
    {"extensible32.wav", SF_FORMAT_WAVEX | SF_FORMAT_PCM_32, 44100, 1, 11025, ""},
    {"float.w64", SF_FORMAT_W64 | SF_FORMAT_FLOAT, 48000, 2, 12000, ""},
    {"pcm24.rf64", SF_FORMAT_RF64 | SF_FORMAT_PCM_24, 48000, 2, 12000, ""},
    {"pcm16.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 44100, 2, 11025, ""},
    {"pcm24.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_24, 96000, 1, 24000, ""},
    {"pcm16.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 44100, 2, 11025, ""},
    {"float.aifc", SF_FORMAT_AIFF | SF_FORMAT_FLOAT, 48000, 1, 12000, ""},
    {"vorbis.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 48000, 2, 12000, ""},
    {"flac-by-content.wav", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 48000, 2, 4800, ""},
    {"aiff-by-content.dat", SF_FORMAT_AIFF | SF_FORMAT_PCM_24, 48000, 1, 4800, ""},
    {"empty.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 48000, 2, 0, ""},
    {"six.wav", SF_FORMAT_WAVEX | SF_FORMAT_PCM_16, 48000, 6, 4800, "has 6 channels; the plug-in takes 1 or 2"},
    {"three.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 44100, 3, 4410, "has 3 channels"},
  };
  testsupport::TempFolder dir;
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.file);
    const std::string in = dir / c.file, out = dir / "out.wav";
    // A tone per channel, below full scale so no format clips it.
    const Sound written = rendertest::MakeSound(c.rate, c.channels, c.format, c.frames, [&](size_t i, int ch) {
      return 0.5 * std::sin(0.05 * static_cast<double>(i) * (ch + 1));
    });
    if (!rendertest::WriteSound(in, written))
    {
      // Only a libsndfile built without Ogg may lack one; every other format is required.
      ASSERT_EQ(c.format & SF_FORMAT_TYPEMASK, SF_FORMAT_OGG);
      continue;
    }
    const auto run = RunTool({in, out});
    if (*c.refusal)
    {
      EXPECT_EQ(run.exitCode, 1);
      EXPECT_NE(run.err.find(c.refusal), std::string::npos) << run.err;
      EXPECT_FALSE(std::filesystem::exists(out));
      continue;
    }
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // What libsndfile decodes from the input (the same samples, or Vorbis's version of them).
    Sound input, output;
    ASSERT_TRUE(ReadSound(in, input));
    ASSERT_TRUE(ReadSound(out, output));
    EXPECT_EQ(output.format, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    EXPECT_EQ(output.rate, c.rate);
    ASSERT_EQ(output.channels, c.channels);
    ASSERT_EQ(output.Frames(), c.frames);
    double worst = 0.0;
    for (size_t i = 0; i < input.samples.size(); ++i) worst = std::fmax(worst, std::fabs(output.samples[i] - input.samples[i]));
    // The output holds 32-bit floats.
    EXPECT_LT(worst, 1e-7);
    std::filesystem::remove(out);
  }
}

TEST(InputFormats, WhatIsNoSoundFileIsRefused)
{
  testsupport::TempFolder dir;
  testsupport::WriteFile(dir / "notes.wav", "these are not samples");
  const auto run = RunTool({dir / "notes.wav", dir / "out.wav"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("cannot read " + (dir / "notes.wav")), std::string::npos) << run.err;
  const auto missing = RunTool({dir / "missing.wav", dir / "out.wav"});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_FALSE(std::filesystem::exists(dir / "out.wav"));
}
} // namespace
