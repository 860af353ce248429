#include "tools/render/SoundFileReader.h"

#include <sndfile.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "platform/os/FdIo.h"
#include "tools/render/SampleBytes.h"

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

int64_t PromisedFrames(const std::string& log, int64_t frames, int frameBytes)
{
  if (frames < 0) return -1;
  // AIFF: the parser says so when the COMM chunk's count exceeds what the sound chunk holds.
  const bool aiffShort = log.find("not equal to frame count") != std::string::npos;
  std::istringstream lines(log);
  int64_t aiff = -1, fact = -1, dataBytes = -1;
  for (std::string line; std::getline(lines, line);)
  {
    const size_t colon = line.find(':');
    if (colon == std::string::npos || colon == 0) continue;
    const size_t first = line.find_first_not_of(' ');
    if (first >= colon) continue;
    const std::string key = line.substr(first, line.find_last_not_of(' ', colon - 1) + 1 - first);
    const long long value = std::strtoll(line.c_str() + colon + 1, nullptr, 10);
    if (aiffShort && key == "Frames" && aiff < 0) aiff = value;
    // WAV's fact chunk, for formats whose frames have no fixed size.
    if (key == "frames" && fact < 0) fact = value;
    // WAV, RF64: "data : N (should be M)", N bytes promised where M bytes are there, wherever
    // the file was cut, mid-frame too.
    if (key == "data" && line.find("(should be ") != std::string::npos) dataBytes = value;
  }
  int64_t promised = aiff;
  if (dataBytes >= 0) promised = frameBytes > 0 ? dataBytes / frameBytes : fact;
  return promised > frames ? promised : -1;
}

int64_t StreamFrames(int64_t headerFrames, int frameBytes)
{
  // Placeholders are 2 GiB and more: such a claim on a pipe says "unknown" rather than a length.
  constexpr int64_t kPlaceholderBytes = 0x7FFFF000;
  if (headerFrames <= 0 || headerFrames >= SF_COUNT_MAX) return -1;
  if (frameBytes > 0 && headerFrames >= kPlaceholderBytes / frameBytes) return -1;
  return headerFrames;
}

SoundFileReader::~SoundFileReader()
{
  // Closing the file ends a copy from a pipe, which the pump then waits for.
  if (mFile) sf_close(Handle(mFile));
}

std::unique_ptr<SoundFileReader> SoundFileReader::Open(const std::string& path, std::string& error,
                                                       const std::atomic<bool>* stop)
{
  const std::string shown = path == "-" ? "standard input" : path;
  int fd = path == "-" ? os::DuplicateFd(0) : os::OpenForReading(path);
  if (fd < 0)
  {
    error = "cannot read " + shown + ": " + std::strerror(errno);
    return nullptr;
  }
  std::unique_ptr<SoundFileReader> reader(new SoundFileReader);
  reader->mShown = shown;
  os::IdentityOfFd(fd, reader->mIdentity);
  const bool stream = os::IsStream(fd);
  if (stop && stream)
  {
    // libsndfile waits out interrupted reads itself: a copy that ends on stop ends them.
    reader->mPump = std::make_unique<os::InputPump>(fd, *stop);
    fd = reader->mPump->TakeReadFd();
    if (fd < 0)
    {
      error = "cannot read " + shown + ": " + std::strerror(errno);
      return nullptr;
    }
  }
  SF_INFO info{};
  // libsndfile recognises the format by its content, and closes fd also when it fails.
  SNDFILE* file = sf_open_fd(fd, SFM_READ, &info, SF_TRUE);
  if (!file)
  {
    error = "cannot read " + shown + ": " + sf_strerror(nullptr);
    return nullptr;
  }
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
  const int frameBytes = info.channels * SampleBytes(info.format);
  if (stream)
  {
    // What a stream's header claims is all there is to know of its length; what arrives may be less.
    reader->mFrames = StreamFrames(info.frames, frameBytes);
  }
  else if (info.frames >= 0 && info.frames < SF_COUNT_MAX)
  {
    reader->mFrames = info.frames;
    char log[8192] = {};
    sf_command(file, SFC_GET_LOG_INFO, log, sizeof(log) - 1);
    reader->mPromised = render::PromisedFrames(log, reader->mFrames, frameBytes);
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
      const int error = sf_error(Handle(mFile));
      if (error == SF_ERR_NO_ERROR) break;
      // The system's failure to read is no decoding error: the render fails on it.
      if (error == SF_ERR_SYSTEM) mSystemError = sf_strerror(Handle(mFile));
      else mEndedInError = true;
      return done > 0 ? done : -1;
    }
    done += got;
  }
  return done;
}

std::string SoundFileReader::ReadError() const
{
  if (!mSystemError.empty()) return mSystemError;
  const int pumped = mPump ? mPump->SourceError() : 0;
  return pumped != 0 ? std::strerror(pumped) : std::string();
}
} // namespace render
