/*
 * Reads any sound file libsndfile can open into planar float channels plus its sample rate, and
 * writes planar channels back as an interleaved 32-bit float WAV. Both functions convert between
 * libsndfile's interleaved frames and the per-channel vectors of WavData, and on failure they
 * return false with error set.
 */
#include "tools/vst2host/cli/WavFile.h"

#include <sndfile.h>

namespace vst2host
{
bool ReadWav(const std::string& path, WavData& wav, std::string& error)
{
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (!file)
  {
    error = sf_strerror(nullptr);
    return false;
  }
  // One interleaved buffer holds every frame; sample c of frame i sits at i * channels + c, so in
  // a stereo file frame 2, channel 1 is index 5.
  std::vector<float> interleaved(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
  const sf_count_t got = sf_readf_float(file, interleaved.data(), info.frames);
  sf_close(file);
  wav.sampleRate = info.samplerate;
  // Channels are sized by the frames actually read, which can be fewer than the header's count.
  wav.channels.assign(static_cast<size_t>(info.channels), std::vector<float>(static_cast<size_t>(got)));
  for (sf_count_t i = 0; i < got; ++i)
    for (int c = 0; c < info.channels; ++c)
      wav.channels[static_cast<size_t>(c)][static_cast<size_t>(i)] =
        interleaved[static_cast<size_t>(i) * static_cast<size_t>(info.channels) + static_cast<size_t>(c)];
  return true;
}

bool WriteWav(const std::string& path, const WavData& wav, std::string& error)
{
  SF_INFO info{};
  info.samplerate = static_cast<int>(wav.sampleRate);
  info.channels = static_cast<int>(wav.channels.size());
  info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!file)
  {
    error = sf_strerror(nullptr);
    return false;
  }
  // The frame count comes from channel 0, so every channel is taken to hold that many samples.
  const size_t frames = wav.channels.empty() ? 0 : wav.channels[0].size();
  std::vector<float> interleaved(frames * wav.channels.size());
  for (size_t i = 0; i < frames; ++i)
    for (size_t c = 0; c < wav.channels.size(); ++c) interleaved[i * wav.channels.size() + c] = wav.channels[c][i];
  const sf_count_t written = sf_writef_float(file, interleaved.data(), static_cast<sf_count_t>(frames));
  sf_close(file);
  // A write that stores fewer frames than asked counts as a failure, even though the file was
  // opened.
  if (written != static_cast<sf_count_t>(frames))
  {
    error = "short write to " + path;
    return false;
  }
  return true;
}
} // namespace vst2host
