#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace render
{
class SoundFileReader;
}

// The stereo audio editorshot plays into the plug-in: silence, a sine at phase 0 whose phase
// runs on from one call to the next, or a sound file followed by silence.
class ShotAudio
{
public:
  ~ShotAudio();

  static std::unique_ptr<ShotAudio> Silence(double rate);
  // "sine:AMP[:FREQ]" (FREQ 1000 Hz when left out) at rate, or a sound file. A file plays at its
  // own rate; rate > 0 then has to match it. Null with a message for a bad amplitude or
  // frequency, an unreadable file or a rate that does not match.
  static std::unique_ptr<ShotAudio> Open(const std::string& spec, double rate, std::string& error);

  double Rate() const { return mRate; }
  // The next n frames; false with a message when the file fails to read.
  bool Next(int n, std::vector<double>& left, std::vector<double>& right, std::string& error);

private:
  ShotAudio() = default;

  double mRate = 48000.0;
  double mAmplitude = 0.0;
  double mFreq = 0.0;
  int64_t mPos = 0;
  std::string mPath;
  std::unique_ptr<render::SoundFileReader> mFile;
  std::vector<double> mInterleaved;
};
