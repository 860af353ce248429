#include "tools/render/SoundFileReader.h"

#include <sndfile.h>

#include <cstdlib>
#include <sstream>

namespace render
{
namespace
{
SNDFILE* Handle(void* file) { return static_cast<SNDFILE*>(file); }

std::string NameOf(int command, int format)
{
  SF_FORMAT_INFO info{};
  info.format = format;
  return sf_command(nullptr, command, &info, sizeof(info)) == 0 && info.name ? info.name : "unknown";
}
} // namespace

int64_t PromisedFrames(const std::string& log, int64_t frames)
{
  if (frames <= 0) return -1;
  // AIFF: the parser says so when the COMM chunk's count exceeds what the sound chunk holds.
  const bool aiffShort = log.find("not equal to frame count") != std::string::npos;
  std::istringstream lines(log);
  int64_t promised = -1;
  for (std::string line; std::getline(lines, line);)
  {
    const size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    const size_t first = line.find_first_not_of(' ');
    const std::string key = line.substr(first, line.find_last_not_of(' ', colon - 1) + 1 - first);
    const char* value = line.c_str() + colon + 1;
    if (aiffShort && key == "Frames" && promised < 0) promised = std::strtoll(value, nullptr, 10);
    // WAV, W64, RF64: "data : N (should be M)", N bytes promised where M bytes hold the frames.
    const size_t should = line.find("(should be ");
    if (key == "data" && should != std::string::npos)
    {
      const long long said = std::strtoll(value, nullptr, 10);
      const long long there = std::strtoll(line.c_str() + should + 11, nullptr, 10);
      if (there > 0 && there % frames == 0) promised = said / (there / frames);
    }
  }
  return promised > frames ? promised : -1;
}

SoundFileReader::~SoundFileReader()
{
  if (mFile) sf_close(Handle(mFile));
}

std::unique_ptr<SoundFileReader> SoundFileReader::Open(const std::string& path, std::string& error)
{
  const std::string shown = path == "-" ? "standard input" : path;
  SF_INFO info{};
  // libsndfile reads standard input for "-"; every other name is opened by its content.
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (!file)
  {
    error = "cannot read " + shown + ": " + sf_strerror(nullptr);
    return nullptr;
  }
  std::unique_ptr<SoundFileReader> reader(new SoundFileReader);
  reader->mFile = file;
  if (info.channels < 1 || info.channels > 2)
  {
    error = shown + " has " + std::to_string(info.channels) + " channels; the plug-in takes 1 or 2";
    return nullptr;
  }
  if (info.samplerate < 1)
  {
    error = shown + " has no usable sample rate";
    return nullptr;
  }
  reader->mChannels = info.channels;
  reader->mRate = info.samplerate;
  // A stream's header may not know its length.
  reader->mFrames = info.frames >= 0 && info.frames < SF_COUNT_MAX && path != "-" ? info.frames : -1;
  if (reader->mFrames >= 0)
  {
    char log[8192] = {};
    sf_command(file, SFC_GET_LOG_INFO, log, sizeof(log) - 1);
    reader->mPromised = render::PromisedFrames(log, reader->mFrames);
  }
  reader->mDescription = NameOf(SFC_GET_FORMAT_INFO, info.format & SF_FORMAT_TYPEMASK) + ", " +
                         NameOf(SFC_GET_FORMAT_INFO, info.format & SF_FORMAT_SUBMASK);
  return reader;
}

int64_t SoundFileReader::Read(double* interleaved, int64_t frames)
{
  int64_t done = 0;
  while (done < frames)
  {
    const sf_count_t got = sf_readf_double(Handle(mFile), interleaved + done * mChannels, frames - done);
    if (got <= 0)
    {
      if (sf_error(Handle(mFile)) != SF_ERR_NO_ERROR) return -1;
      break;
    }
    done += got;
  }
  return done;
}
} // namespace render
