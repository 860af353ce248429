#pragma once

#include <string>
#include <vector>

namespace vst2host
{
struct WavData
{
  double sampleRate = 48000.0;
  std::vector<std::vector<float>> channels; // planar
};

// False with error set when the file cannot be read or written.
bool ReadWav(const std::string& path, WavData& wav, std::string& error);
// Writes 32-bit float samples.
bool WriteWav(const std::string& path, const WavData& wav, std::string& error);
} // namespace vst2host
