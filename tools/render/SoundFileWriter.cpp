#include "tools/render/SoundFileWriter.h"

#include <sndfile.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/os/FdIo.h"

namespace render
{
struct SoundFileWriter::Target
{
  Target(int fd, const std::atomic<bool>* stop) : io(fd, stop) {}
  os::FdIo io;
  // On a stream, after a refused seek: libsndfile goes back to rewrite a header at the end, which
  // a stream cannot take; until it comes back to the end, what it writes is dropped, as
  // libsndfile itself does on a pipe, instead of landing after the samples.
  bool away = false;
};

namespace
{
namespace fs = std::filesystem;
using Target = SoundFileWriter::Target;

SNDFILE* Handle(void* file) { return static_cast<SNDFILE*>(file); }

sf_count_t TargetLength(void* target) { return static_cast<Target*>(target)->io.Length(); }

sf_count_t TargetSeek(sf_count_t offset, int whence, void* target)
{
  auto& t = *static_cast<Target*>(target);
  const int64_t at = t.io.Seek(offset, whence);
  if (!t.io.Seekable()) t.away = at < 0;
  return at;
}

// The target is opened for writing only.
sf_count_t TargetRead(void*, sf_count_t, void*) { return 0; }

sf_count_t TargetWrite(const void* data, sf_count_t bytes, void* target)
{
  auto& t = *static_cast<Target*>(target);
  return t.away ? bytes : t.io.Write(data, bytes);
}

sf_count_t TargetTell(void* target) { return static_cast<Target*>(target)->io.Tell(); }

// The containers libsndfile writes front to back, without going back to a header.
bool Streams(const OutputFormat& format)
{
  const int container = format.format & SF_FORMAT_TYPEMASK;
  return container == SF_FORMAT_AU || container == SF_FORMAT_FLAC || container == SF_FORMAT_OGG;
}
} // namespace

SoundFileWriter::SoundFileWriter() = default;

SoundFileWriter::~SoundFileWriter() { Discard(); }

bool SoundFileWriter::Open(const std::string& path, const OutputFormat& format, int rate, int channels,
                           std::string& error, const std::atomic<bool>* stop)
{
  Discard();
  mPath = path;
  mInPlace = false;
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
  if (!mOut.Open(path, os::NonRegularTarget::kWriteInto))
  {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  // From here on a stop leaves an in-place target emptied.
  mInPlace = mOut.InPlace();
  if (!mOut.Truncate())
  {
    error = "cannot write " + path + ": " + std::strerror(errno);
    Discard();
    return false;
  }
  mTarget = std::make_unique<Target>(mOut.Fd(), stop);
  if (!mTarget->io.Seekable() && !Streams(format))
  {
    error = "cannot write " + path + ": " + format.name +
            " does not support pipe write. (AU, FLAC and OGG stream into a pipe)";
    Discard();
    return false;
  }
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = channels;
  info.format = format.format;
  SF_VIRTUAL_IO io{TargetLength, TargetSeek, TargetRead, TargetWrite, TargetTell};
  mFile = sf_open_virtual(&io, SFM_WRITE, &info, mTarget.get());
  if (!mFile || mTarget->io.Error() != 0)
  {
    error = "cannot write " + path + ": " +
            (mTarget->io.Error() != 0 ? std::strerror(mTarget->io.Error()) : sf_strerror(mFile ? Handle(mFile) : nullptr));
    Discard();
    return false;
  }
  // Integer samples clip at full scale instead of wrapping.
  sf_command(Handle(mFile), SFC_SET_CLIPPING, nullptr, SF_TRUE);
  mStop = stop;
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
  const sf_count_t written = sf_writef_double(Handle(mFile), interleaved, frames);
  if (const int e = mTarget->io.Error())
  {
    error = "cannot write the samples of " + mPath + ": " + std::strerror(e);
    return false;
  }
  if (written != frames)
  {
    error = "cannot write the samples of " + mPath + ": " + sf_strerror(Handle(mFile));
    return false;
  }
  return true;
}

bool SoundFileWriter::Commit(std::string& error)
{
  const std::string leftover = "; " + Leftover();
  // The encoders keep their last bytes until the file is closed; this writes them.
  const int closed = sf_close(Handle(mFile));
  mFile = nullptr;
  if (const int e = mTarget->io.Error())
  {
    error = "cannot write " + mPath + ": " + std::strerror(e) + leftover;
    Discard();
    return false;
  }
  if (closed != 0)
  {
    error = "cannot write " + mPath + ": " + sf_error_number(closed) + leftover;
    Discard();
    return false;
  }
  if (mStop && mStop->load())
  {
    error = "interrupted" + leftover;
    Discard();
    return false;
  }
  if (!mOut.Commit())
  {
    const int e = errno;
    // A rename refused at the end falls back to copying into the target, which may then be changed.
    mInPlace = mInPlace || mOut.InPlace();
    error = "cannot write " + mPath + ": " + std::strerror(e) + "; " + Leftover();
    return false;
  }
  mTarget.reset();
  return true;
}

std::string SoundFileWriter::Leftover() const
{
  return mInPlace ? mPath + " was written in place and is incomplete" : mPath + " left unchanged";
}

void SoundFileWriter::Discard()
{
  if (mFile) sf_close(Handle(mFile));
  mFile = nullptr;
  mOut.Abandon();
  mTarget.reset();
}
} // namespace render
