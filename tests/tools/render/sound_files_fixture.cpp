// Test input files written and outputs read by libsndfile, independently of the tool's own code.
#include <sndfile.h>

#include "tests/tools/render/SoundFiles.h"

namespace rendertest
{
// Writes every frame of `sound` in one call as doubles, and libsndfile converts them to
// `sound.format`. It returns true only when the open, the write and the close all succeed. The
// file is closed even after a short write, so a failed write never leaves it open.
bool WriteSound(const std::string& path, const Sound& sound)
{
  SF_INFO info{};
  info.samplerate = sound.rate;
  info.channels = sound.channels;
  info.format = sound.format;
  SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!f) return false;
  const auto frames = static_cast<sf_count_t>(sound.Frames());
  // An empty sound skips the write call, so zero frames still yield a valid header-only file.
  const bool ok = frames == 0 || sf_writef_double(f, sound.samples.data(), frames) == frames;
  return sf_close(f) == 0 && ok;
}

// A failed open leaves `mOk` false, and every later `Write` then does nothing.
SoundSink::SoundSink(const std::string& path, int rate, int channels, int format) : mChannels(channels)
{
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = channels;
  info.format = format;
  mFile = sf_open(path.c_str(), SFM_WRITE, &info);
  mOk = mFile != nullptr;
}

void SoundSink::Write(const std::vector<double>& interleaved)
{
  // Whole frames only: 7 interleaved values with 2 channels write 3 frames, and the leftover value
  // is dropped.
  const auto frames = static_cast<sf_count_t>(interleaved.size() / static_cast<size_t>(mChannels));
  // Failure is sticky: after one short write, `mOk` stays false and no further data is written.
  if (mOk) mOk = sf_writef_double(static_cast<SNDFILE*>(mFile), interleaved.data(), frames) == frames;
}

bool SoundSink::Close()
{
  // `mFile` is cleared afterwards, so a second `Close` closes nothing and just returns the earlier
  // result.
  if (mFile && sf_close(static_cast<SNDFILE*>(mFile)) != 0) mOk = false;
  mFile = nullptr;
  return mOk;
}

bool ReadSound(const std::string& path, Sound& sound)
{
  SF_INFO info{};
  SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
  if (!f) return false;
  sound.rate = info.samplerate;
  sound.channels = info.channels;
  sound.format = info.format;
  // The buffer is sized to frames times channels before reading. The rate, channel and format
  // fields are already overwritten if the read then comes up short.
  sound.samples.assign(static_cast<size_t>(info.frames * info.channels), 0.0);
  const bool ok = sf_readf_double(f, sound.samples.data(), info.frames) == info.frames;
  sf_close(f);
  return ok;
}
} // namespace rendertest
