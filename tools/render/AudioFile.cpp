/*
 * Reads and writes audio files through libsndfile and makes a fixed test signal, all held as an
 * Audio with a rate, a format and one sample vector per channel. ReadAudio accepts WAV, FLAC or
 * AIFF with one or two channels and splits libsndfile's interleaved frames into channels.
 * WriteAudio interleaves them again, taking the container from the format that was read, or from
 * the file's extension when format is 0. Each SNDFILE is held in a unique_ptr whose deleter closes
 * it on every return.
 */
#include "tools/render/AudioFile.h"

#include <sndfile.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>

namespace render
{
namespace
{
struct CloseFile
{
  void operator()(SNDFILE* f) const { sf_close(f); }
};
using File = std::unique_ptr<SNDFILE, CloseFile>;

// major is the container part of a libsndfile format code.
bool SupportedContainer(int major) { return major == SF_FORMAT_WAV || major == SF_FORMAT_FLAC || major == SF_FORMAT_AIFF; }

int ContainerFromExtension(const std::string& path)
{
  const size_t dot = path.rfind('.');
  std::string ext = dot == std::string::npos ? "" : path.substr(dot + 1);
  // Extensions match in any case, so "X.WAV" is WAV; a missing or unknown extension gives 0, which
  // no container matches.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (ext == "flac") return SF_FORMAT_FLAC;
  if (ext == "aif" || ext == "aiff") return SF_FORMAT_AIFF;
  if (ext == "wav") return SF_FORMAT_WAV;
  return 0;
}
} // namespace

bool ReadAudio(const std::string& path, Audio& audio, std::string& error)
{
  SF_INFO info{};
  File file(sf_open(path.c_str(), SFM_READ, &info));
  if (!file)
  {
    // sf_strerror with no file gives the error of the failed open.
    error = "cannot read " + path + ": " + sf_strerror(nullptr);
    return false;
  }
  const int major = info.format & SF_FORMAT_TYPEMASK;
  if (!SupportedContainer(major))
  {
    error = path + " is not a WAV, FLAC or AIFF file";
    return false;
  }
  if (info.channels < 1 || info.channels > 2)
  {
    error = path + " has " + std::to_string(info.channels) + " channels; only mono and stereo are supported";
    return false;
  }
  if (info.samplerate < 1 || info.frames < 0)
  {
    error = path + " has no usable sample rate";
    return false;
  }

  // info.frames was checked above not to be negative.
  const auto frames = static_cast<size_t>(info.frames);
  std::vector<double> interleaved(frames * static_cast<size_t>(info.channels));
  const sf_count_t got = sf_readf_double(file.get(), interleaved.data(), info.frames);
  if (got < 0)
  {
    error = "cannot read the samples of " + path;
    return false;
  }

  Audio result;
  result.rate = info.samplerate;
  result.format = info.format;
  // Channels are sized by the frames actually read, which may be fewer than info.frames.
  result.channels.assign(static_cast<size_t>(info.channels), std::vector<double>(static_cast<size_t>(got)));
  for (size_t i = 0; i < static_cast<size_t>(got); ++i)
    for (size_t c = 0; c < result.channels.size(); ++c)
      result.channels[c][i] = interleaved[i * result.channels.size() + c];
  audio = std::move(result);
  return true;
}

Audio GenerateTestSignal(double rate)
{
  constexpr double kTwoPi = 6.283185307179586;
  Audio audio;
  audio.rate = rate;
  // Two seconds of audio, so 96000 frames at 48000 Hz.
  const auto frames = static_cast<size_t>(2.0 * rate);
  audio.channels.assign(2, std::vector<double>(frames));
  for (size_t i = 0; i < frames; ++i)
  {
    const double t = static_cast<double>(i) / rate;
    // The amplitude rises linearly from 0.1 at t = 0 toward 0.95 at t = 2, on 440 Hz on the left
    // and 660 Hz on the right.
    const double amp = 0.1 + 0.85 * t / 2.0;
    audio.channels[0][i] = amp * std::sin(kTwoPi * 440.0 * t);
    audio.channels[1][i] = amp * std::sin(kTwoPi * 660.0 * t);
  }
  return audio;
}

bool WriteAudio(const std::string& path, const Audio& audio, std::string& error, std::string& note)
{
  // A format read from a file keeps its container; a format of 0 falls back to the extension.
  const int major = audio.format ? (audio.format & SF_FORMAT_TYPEMASK) : ContainerFromExtension(path);
  if (!SupportedContainer(major))
  {
    error = "cannot tell the container of " + path + " (use .wav, .flac or .aiff)";
    return false;
  }
  // Samples are written as float except for FLAC, so a ".flac" path gives 24-bit PCM and sets the
  // note.
  int subtype = SF_FORMAT_FLOAT;
  if (major == SF_FORMAT_FLAC)
  {
    subtype = SF_FORMAT_PCM_24;
    note = "FLAC holds no float samples: written as 24-bit";
  }

  SF_INFO info{};
  // The rate is rounded to whole hertz, so 44100.4 is written as 44100.
  info.samplerate = static_cast<int>(std::lround(audio.rate));
  info.channels = static_cast<int>(audio.channels.size());
  info.format = major | subtype;
  // The format is checked before any file is created.
  if (!sf_format_check(&info))
  {
    error = "libsndfile cannot write this format";
    return false;
  }
  File file(sf_open(path.c_str(), SFM_WRITE, &info));
  if (!file)
  {
    error = "cannot write " + path + ": " + sf_strerror(nullptr);
    return false;
  }
  // Integer samples clip at full scale instead of wrapping.
  sf_command(file.get(), SFC_SET_CLIPPING, nullptr, SF_TRUE);
  const size_t frames = audio.Frames();
  const size_t nch = audio.channels.size();
  std::vector<double> interleaved(frames * nch);
  for (size_t i = 0; i < frames; ++i)
    for (size_t c = 0; c < nch; ++c) interleaved[i * nch + c] = audio.channels[c][i];
  // A short write counts as a failure.
  if (sf_writef_double(file.get(), interleaved.data(), static_cast<sf_count_t>(frames)) !=
      static_cast<sf_count_t>(frames))
  {
    error = "cannot write the samples of " + path;
    return false;
  }
  return true;
}
} // namespace render
