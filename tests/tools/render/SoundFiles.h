#pragma once

#include <algorithm>
#include <string>
#include <vector>

namespace rendertest
{
// A sound file's content as libsndfile reads it: interleaved samples.
struct Sound
{
  int rate = 0;
  int channels = 0;
  int format = 0; // libsndfile's container | sample format
  std::vector<double> samples;

  size_t Frames() const { return channels ? samples.size() / static_cast<size_t>(channels) : 0; }
  double At(size_t frame, int channel) const { return samples[frame * static_cast<size_t>(channels) + static_cast<size_t>(channel)]; }
};

// A file being written block by block.
class SoundSink
{
public:
  SoundSink(const std::string& path, int rate, int channels, int format);
  ~SoundSink() { Close(); }
  bool Ok() const { return mOk; }
  void Write(const std::vector<double>& interleaved);
  bool Close();

private:
  void* mFile = nullptr;
  int mChannels;
  bool mOk = false;
};

// Written by libsndfile itself; false when it cannot write that format.
bool WriteSound(const std::string& path, const Sound& sound);
// False when libsndfile cannot read the file.
bool ReadSound(const std::string& path, Sound& sound);

// A long file written block by block, each sample the value of fn(frame, channel), without
// holding it whole.
template <class Fn>
bool WriteLongSound(const std::string& path, int rate, int channels, int format, size_t frames, Fn fn)
{
  SoundSink sink(path, rate, channels, format);
  std::vector<double> block;
  for (size_t start = 0; start < frames && sink.Ok(); start += 65536)
  {
    const size_t n = std::min<size_t>(65536, frames - start);
    block.resize(n * static_cast<size_t>(channels));
    for (size_t i = 0; i < n; ++i)
      for (int c = 0; c < channels; ++c) block[i * static_cast<size_t>(channels) + static_cast<size_t>(c)] = fn(start + i, c);
    sink.Write(block);
  }
  return sink.Close();
}

// A sound of `frames` frames, each sample the value of fn(frame, channel).
template <class Fn>
Sound MakeSound(int rate, int channels, int format, size_t frames, Fn fn)
{
  Sound s{rate, channels, format, std::vector<double>(frames * static_cast<size_t>(channels))};
  for (size_t i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c) s.samples[i * static_cast<size_t>(channels) + static_cast<size_t>(c)] = fn(i, c);
  return s;
}
} // namespace rendertest
