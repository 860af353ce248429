/*
 * Makes the stereo test audio for editorshot and hands it out in slices. Open picks a sine or a
 * sound file from the spec and builds on Silence, which fixes the rate. Next then fills left and
 * right for each slice, either reading the file in order or computing the sine from the frame
 * counter mPos. Successive calls therefore continue where the last one stopped.
 */
#include "tools/editorshot/ShotAudio.h"

#include <cmath>

#include "platform/os/NumberFormat.h"
#include "tools/render/SoundFileReader.h"

namespace
{
constexpr double kTwoPi = 6.283185307179586;
constexpr double kDefaultRate = 48000.0;
constexpr double kDefaultFreq = 1000.0;
const std::string kSinePrefix = "sine:";
} // namespace

ShotAudio::~ShotAudio() = default;

std::unique_ptr<ShotAudio> ShotAudio::Silence(double rate)
{
  std::unique_ptr<ShotAudio> audio(new ShotAudio);
  // A rate of 0 or below, as --rate gives when it is left out, falls back to 48 kHz.
  audio->mRate = rate > 0.0 ? rate : kDefaultRate;
  return audio;
}

std::unique_ptr<ShotAudio> ShotAudio::Open(const std::string& spec, double rate, std::string& error)
{
  if (spec.rfind(kSinePrefix, 0) == 0)
  {
    const std::string rest = spec.substr(kSinePrefix.size());
    // With no colon, substr(0, npos) takes all of the rest as the amplitude, so "sine:0.5" gives
    // amplitude 0.5 at 1000 Hz.
    const size_t colon = rest.find(':');
    double amplitude = 0.0, freq = kDefaultFreq;
    if (!os::ParseNumber(rest.substr(0, colon), amplitude))
    {
      error = "--audio " + spec + ": the amplitude is not a finite number";
      return nullptr;
    }
    if (colon != std::string::npos && (!os::ParseNumber(rest.substr(colon + 1), freq) || freq <= 0.0))
    {
      error = "--audio " + spec + ": the frequency is not a number above 0";
      return nullptr;
    }
    auto audio = Silence(rate);
    audio->mAmplitude = amplitude;
    audio->mFreq = freq;
    return audio;
  }

  auto file = render::SoundFileReader::Open(spec, error);
  if (!file) return nullptr;
  // The file is never resampled, so a requested rate must equal the file's own.
  if (rate > 0.0 && rate != file->Rate())
  {
    error = spec + " plays at " + os::FormatFixed(file->Rate(), 0) + " Hz, not at --rate " + os::FormatFixed(rate, 0);
    return nullptr;
  }
  auto audio = Silence(file->Rate());
  audio->mPath = spec;
  audio->mFile = std::move(file);
  return audio;
}

bool ShotAudio::Next(int n, std::vector<double>& left, std::vector<double>& right, std::string& error)
{
  // A count of 0 or below yields empty slices.
  const size_t frames = static_cast<size_t>(n > 0 ? n : 0);
  left.assign(frames, 0.0);
  right.assign(frames, 0.0);
  if (mFile)
  {
    const int channels = mFile->Channels();
    mInterleaved.assign(frames * static_cast<size_t>(channels), 0.0);
    const int64_t got = mFile->Read(mInterleaved.data(), static_cast<int64_t>(frames));
    if (got < 0)
    {
      error = "cannot read " + mPath;
      return false;
    }
    // Past the end the slices stay silent; a mono file feeds both channels.
    for (size_t i = 0; i < static_cast<size_t>(got); ++i)
    {
      left[i] = mInterleaved[i * static_cast<size_t>(channels)];
      // channels - 1 picks the second channel of a stereo file and the only channel of a mono one.
      right[i] = mInterleaved[i * static_cast<size_t>(channels) + static_cast<size_t>(channels - 1)];
    }
    return true;
  }
  // mPos only advances here, so the sine keeps its phase across calls; at 48 kHz and 1000 Hz one
  // cycle spans 48 frames.
  for (size_t i = 0; i < frames; ++i, ++mPos)
    left[i] = right[i] = mAmplitude * std::sin(kTwoPi * mFreq * static_cast<double>(mPos) / mRate);
  return true;
}
