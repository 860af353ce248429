#pragma once

#include <memory>
#include <string>

#include "tools/render/AudioSource.h"

namespace render
{
// A sound file in any format libsndfile reads, recognised by its content; "-" reads standard input.
class SoundFileReader : public AudioSource
{
public:
  ~SoundFileReader() override;

  // Null with a message when the file cannot be read or has a channel count the plug-in does not take.
  static std::unique_ptr<SoundFileReader> Open(const std::string& path, std::string& error);

  int Channels() const override { return mChannels; }
  double Rate() const override { return mRate; }
  int64_t Frames() const override { return mFrames; }
  int64_t Read(double* interleaved, int64_t frames) override;

  // The container and sample format, as libsndfile describes them ("WAV (Microsoft), 24 bit").
  const std::string& Description() const { return mDescription; }

private:
  SoundFileReader() = default;

  void* mFile = nullptr;
  int mChannels = 0;
  double mRate = 0.0;
  int64_t mFrames = -1;
  std::string mDescription;
};
} // namespace render
