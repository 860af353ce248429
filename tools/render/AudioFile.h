#pragma once

#include <string>
#include <vector>

namespace render
{
// Interleaved-free audio: one vector per channel (1 or 2 channels).
struct Audio
{
  double rate = 0.0;
  std::vector<std::vector<double>> channels;
  int format = 0; // the container and sample format as libsndfile names them; 0 for generated audio

  size_t Frames() const { return channels.empty() ? 0 : channels[0].size(); }
};

// Reads a WAV, FLAC or AIFF file of one or two channels. On failure returns false with a message.
bool ReadAudio(const std::string& path, Audio& audio, std::string& error);

// Two seconds of a stereo test signal: sines of 440 and 660 Hz with a rising amplitude.
Audio GenerateTestSignal(double rate);

// Writes 32-bit float samples in the container of `format`, or, for generated audio (format 0),
// the container named by the file's extension; FLAC holds no float samples and gets 24 bits.
bool WriteAudio(const std::string& path, const Audio& audio, std::string& error, std::string& note);
} // namespace render
