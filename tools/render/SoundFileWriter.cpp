#include "tools/render/SoundFileWriter.h"

#include <sndfile.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace render
{
namespace
{
namespace fs = std::filesystem;

SNDFILE* Handle(void* file) { return static_cast<SNDFILE*>(file); }
} // namespace

SoundFileWriter::~SoundFileWriter() { Discard(); }

bool SoundFileWriter::Open(const std::string& path, const OutputFormat& format, int rate, int channels,
                           std::string& error)
{
  Discard();
  if (!CanWrite(format, rate, channels))
  {
    error = "libsndfile cannot write " + format.name + " at " + std::to_string(rate) + " Hz with " +
            std::to_string(channels) + " channel(s)";
    return false;
  }
  std::error_code ec;
  if (fs::is_directory(path, ec))
  {
    error = "cannot write " + path + ": it is a folder";
    return false;
  }
  if (!mOut.Open(path, os::NonRegularTarget::kWriteInto) || !mOut.Truncate())
  {
    error = "cannot write " + path + ": " + std::strerror(errno);
    Discard();
    return false;
  }
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = channels;
  info.format = format.format;
  // libsndfile gets a descriptor of its own: it closes the one it is given when it fails, whatever
  // it was told.
  const int fd = mOut.DuplicateFd();
  mFile = fd < 0 ? nullptr : sf_open_fd(fd, SFM_WRITE, &info, SF_TRUE);
  if (!mFile)
  {
    error = "cannot write " + path + ": " + (fd < 0 ? std::strerror(errno) : sf_strerror(nullptr));
    // WAV, AIFF and the like go back to their header at the end, which a pipe cannot do.
    if (mOut.IntoFifo()) error += " (AU, FLAC and OGG stream into a pipe)";
    Discard();
    return false;
  }
  // Integer samples clip at full scale instead of wrapping.
  sf_command(Handle(mFile), SFC_SET_CLIPPING, nullptr, SF_TRUE);
  mPath = path;
  mFormat = format;
  mChannels = channels;
  mClipped = 0;
  return true;
}

bool SoundFileWriter::Write(const double* interleaved, int64_t frames, std::string& error)
{
  if (mFormat.integer)
  {
    const int64_t samples = frames * mChannels;
    for (int64_t i = 0; i < samples; ++i)
      if (std::fabs(interleaved[i]) > 1.0) ++mClipped;
  }
  if (sf_writef_double(Handle(mFile), interleaved, frames) != frames)
  {
    error = "cannot write the samples of " + mPath + ": " + sf_strerror(Handle(mFile));
    return false;
  }
  return true;
}

bool SoundFileWriter::Commit(std::string& error)
{
  sf_write_sync(Handle(mFile));
  const int closed = sf_close(Handle(mFile));
  mFile = nullptr;
  if (closed != 0)
  {
    error = "cannot write " + mPath + ": " + sf_error_number(closed);
    Discard();
    return false;
  }
  if (!mOut.Commit())
  {
    error = "cannot write " + mPath + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

std::string SoundFileWriter::Leftover() const
{
  return mOut.InPlace() ? mPath + " was written in place and is incomplete" : mPath + " left unchanged";
}

void SoundFileWriter::Discard()
{
  if (mFile) sf_close(Handle(mFile));
  mFile = nullptr;
  mOut.Abandon();
}
} // namespace render
