#include "tools/render/SoundFileWriter.h"

#include <sndfile.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/os/FdIo.h"
#include "tools/render/SampleBytes.h"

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
  // Bytes the format holds; a write past them fails instead of wrapping a 32-bit size.
  int64_t limit = INT64_MAX;
  // The end of what was written, where a caller's next write belongs.
  int64_t end = 0;
  bool tooLarge = false;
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
  if (t.away) return bytes;
  const int64_t at = t.io.Tell();
  if (at < 0 || bytes > t.limit - at)
  {
    t.tooLarge = at >= 0;
    return 0;
  }
  const int64_t written = t.io.Write(data, bytes);
  t.end = std::max(t.end, at + written);
  return written;
}

sf_count_t TargetTell(void* target) { return static_cast<Target*>(target)->io.Tell(); }

// The most a container with 32-bit sizes holds: its sizes count the whole file's bytes but 8.
constexpr int64_t k32BitLimit = 0xFFFFFFFFLL;

// A smaller limit for the tests, which cannot afford 4 GiB per case; never a larger one.
int64_t TestLimit()
{
  const char* text = std::getenv("OMB_RENDER_TEST_SIZE_LIMIT");
  const long long value = text ? std::strtoll(text, nullptr, 10) : 0;
  return value > 0 && value < k32BitLimit ? value : k32BitLimit;
}

bool Has32BitSizes(int container)
{
  return container == SF_FORMAT_WAV || container == SF_FORMAT_WAVEX || container == SF_FORMAT_AIFF ||
         container == SF_FORMAT_AU;
}

// Headers, and the chunks some containers add, stay within this.
constexpr int64_t kHeaderRoom = 64 * 1024;

std::string SizeText(int64_t bytes)
{
  return bytes == k32BitLimit ? std::string("4 GiB") : std::to_string(bytes) + " bytes";
}
} // namespace

SoundFileWriter::SoundFileWriter() = default;

SoundFileWriter::~SoundFileWriter() { Discard(); }

std::string SoundFileWriter::Reason(int error) const
{
  std::string reason = std::strerror(error);
  if (!mOut.Elsewhere().empty()) reason += " (the render goes first into a file in " + mOut.Elsewhere() + ")";
  return reason;
}

bool SoundFileWriter::Open(const std::string& path, int fd, const std::string& shown, const OutputFormat& format,
                           int rate, int channels, int64_t frames, std::string& error, const std::atomic<bool>* stop)
{
  Discard();
  mPath = shown;
  mInPlace = false;
  if (!CanWrite(format, rate, channels))
  {
    error = "libsndfile cannot write " + format.name + " at " + std::to_string(rate) + " Hz with " +
            std::to_string(channels) + " channel(s)";
    return false;
  }
  // A WAV that would pass 4 GiB is RF64; one of unknown length is RF64 that becomes WAV again at
  // the end where it stayed below (as WAVE_FORMAT_EXTENSIBLE).
  const int container = format.format & SF_FORMAT_TYPEMASK;
  const int64_t frameBytes = int64_t{channels} * SampleBytes(format.format);
  const int64_t limit = TestLimit();
  int64_t needs = -1;
  if (frames >= 0 && frameBytes > 0)
    needs = frames > (INT64_MAX - kHeaderRoom) / frameBytes ? INT64_MAX : frames * frameBytes + kHeaderRoom;
  OutputFormat written = format;
  bool autoRf64 = false;
  if (container == SF_FORMAT_WAV)
  {
    OutputFormat rf64 = format;
    rf64.format = SF_FORMAT_RF64 | (format.format & SF_FORMAT_SUBMASK);
    if (CanWrite(rf64, rate, channels) && (needs < 0 || needs > limit))
    {
      written = rf64;
      autoRf64 = needs < 0;
    }
  }
  const int64_t holds = Has32BitSizes(written.format & SF_FORMAT_TYPEMASK) ? limit : INT64_MAX;
  const std::string tooLarge = format.name + " holds at most " + SizeText(holds) +
                               "; RF64, W64, CAF and FLAC hold more (--format)";
  if (needs > holds)
  {
    error = "cannot write " + shown + ": " + std::to_string(frames) + " frames need more than " + tooLarge;
    return false;
  }
  std::error_code ec;
  if (fd < 0 && fs::is_directory(path, ec))
  {
    error = "cannot write " + shown + ": it is a folder";
    return false;
  }
  const bool opened = fd >= 0 ? mOut.OpenDescriptor(fd, os::NonRegularTarget::kWriteInto)
                              : mOut.Open(path, os::NonRegularTarget::kWriteInto);
  if (!opened)
  {
    // Said as for a folder named by its path; a descriptor that cannot be written straight needs
    // the temporary folder, which is then what failed.
    const int e = errno;
    error = "cannot write " + shown + ": ";
    if (fd >= 0 && e == EISDIR)
      error += "it is a folder";
    else if (!mOut.Elsewhere().empty())
      error += "the render goes first into a new file in the temporary folder " + mOut.Elsewhere() +
               ", and none can be made there: " + std::strerror(e);
    else
      error += std::strerror(e);
    return false;
  }
  // From here on a stop leaves a target written straight emptied, and every failure says so.
  mInPlace = mOut.InPlace();
  if (!mOut.Truncate())
  {
    error = "cannot write " + shown + ": " + std::strerror(errno) + "; " + Leftover();
    Discard();
    return false;
  }
  mTarget = std::make_unique<Target>(mOut.Fd(), stop);
  mTarget->limit = holds;
  if (!mTarget->io.Seekable() && !StreamsFrontToBack(format))
  {
    error = "cannot write " + shown + ": " + format.name +
            " does not support pipe write. (AU, FLAC and OGG stream into a pipe)";
    Discard();
    return false;
  }
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = channels;
  info.format = written.format;
  SF_VIRTUAL_IO io{TargetLength, TargetSeek, TargetRead, TargetWrite, TargetTell};
  mFile = sf_open_virtual(&io, SFM_WRITE, &info, mTarget.get());
  if (!mFile || mTarget->io.Error() != 0)
  {
    error = "cannot write " + shown + ": " +
            (mTarget->io.Error() != 0 ? Reason(mTarget->io.Error()) : sf_strerror(mFile ? Handle(mFile) : nullptr));
    // The header went straight into the target.
    if (mInPlace) error += "; " + Leftover();
    Discard();
    return false;
  }
  if (autoRf64) sf_command(Handle(mFile), SFC_RF64_AUTO_DOWNGRADE, nullptr, SF_TRUE);
  // Integer samples clip at full scale instead of wrapping.
  sf_command(Handle(mFile), SFC_SET_CLIPPING, nullptr, SF_TRUE);
  mStop = stop;
  mFormat = format;
  mChannels = channels;
  mClipped = 0;
  mTooLarge = tooLarge;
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
  if (mTarget->tooLarge)
  {
    error = "cannot write the samples of " + mPath + ": " + mTooLarge;
    return false;
  }
  if (const int e = mTarget->io.Error())
  {
    error = "cannot write the samples of " + mPath + ": " + Reason(e);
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
  // libsndfile may have gone back to a header: a descriptor shared with the caller is left at the
  // end of what was written (not a device's end), where the caller's next write belongs.
  if (mTarget->io.Seekable()) mTarget->io.Seek(mTarget->end, SEEK_SET);
  if (mTarget->tooLarge)
  {
    error = "cannot write " + mPath + ": " + mTooLarge + leftover;
    Discard();
    return false;
  }
  if (const int e = mTarget->io.Error())
  {
    error = "cannot write " + mPath + ": " + Reason(e) + leftover;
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
  const auto tellWait = [this] {
    std::fprintf(stderr, "render: waiting for another render to finish writing %s (Ctrl-C leaves it as it was)\n",
                 mPath.c_str());
  };
  if (!mOut.Commit(tellWait))
  {
    const int e = errno;
    // A copy into the target that failed part-way leaves it changed.
    mInPlace = mInPlace || mOut.InPlace();
    error = "cannot write " + mPath + ": " + std::strerror(e) + "; " + Leftover();
    return false;
  }
  mTarget.reset();
  return true;
}

std::string SoundFileWriter::Leftover() const
{
  if (!mInPlace) return mPath + " left unchanged";
  std::string text = mPath + " was written in place and is incomplete";
  if (!mOut.Kept().empty()) text += "; the whole render is kept in " + mOut.Kept();
  return text;
}

void SoundFileWriter::Discard()
{
  if (mFile) sf_close(Handle(mFile));
  mFile = nullptr;
  mOut.Abandon();
  mTarget.reset();
}
} // namespace render
