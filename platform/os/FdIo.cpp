/*
 * Wraps a descriptor so that every write, seek and size query records its first failure in mError
 * while also setting errno for the caller. The constructor probes once with lseek whether the
 * descriptor can seek. A stream then tracks its position as the count of bytes written, which
 * Seek, Tell and Length report instead of asking the kernel.
 */
#include "platform/os/FdIo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace os
{
// lseek failing here, as it does on a pipe, marks the descriptor a stream for the object's whole
// life.
FdIo::FdIo(int fd, const std::atomic<bool>* stop)
  : mFd(fd), mStop(stop), mSeekable(fd >= 0 && ::lseek(fd, 0, SEEK_CUR) >= 0)
{
}

bool FdIo::Fail(int error)
{
  if (mError == 0) mError = error;
  errno = error;
  return false;
}

int64_t FdIo::Write(const void* data, int64_t n)
{
  const char* p = static_cast<const char*>(data);
  int64_t done = 0;
  while (done < n)
  {
    if (mStop && mStop->load())
    {
      Fail(EINTR);
      break;
    }
    const ssize_t w = ::write(mFd, p + done, static_cast<size_t>(n - done));
    if (w < 0)
    {
      Fail(errno);
      break;
    }
    if (w == 0)
    {
      Fail(EIO);
      break;
    }
    done += w;
  }
  // Even a partial write counts, so a stream's position matches the bytes that reached it.
  if (!mSeekable) mStreamPos += done;
  return done;
}

int64_t FdIo::Seek(int64_t offset, int whence)
{
  if (!mSeekable)
  {
    // At stream position 100, SEEK_CUR with 0 or SEEK_SET with 100 succeeds; any other target
    // fails with ESPIPE and leaves mError untouched.
    const int64_t to = whence == SEEK_SET ? offset : mStreamPos + offset;
    if (to == mStreamPos) return to;
    errno = ESPIPE;
    return -1;
  }
  const off_t at = ::lseek(mFd, static_cast<off_t>(offset), whence);
  if (at < 0)
  {
    Fail(errno);
    return -1;
  }
  return at;
}

int64_t FdIo::Tell()
{
  if (!mSeekable) return mStreamPos;
  const off_t at = ::lseek(mFd, 0, SEEK_CUR);
  if (at < 0) Fail(errno);
  return at;
}

int64_t FdIo::Length()
{
  if (!mSeekable) return mStreamPos;
  struct stat st;
  if (::fstat(mFd, &st) != 0)
  {
    Fail(errno);
    return -1;
  }
  return st.st_size;
}

int OpenForReading(const std::string& path) { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY); }

int DuplicateFd(int fd) { return ::fcntl(fd, F_DUPFD_CLOEXEC, 0); }

void CloseFd(int fd)
{
  if (fd >= 0) ::close(fd);
}

bool IsStream(int fd)
{
  struct stat st;
  if (::fstat(fd, &st) != 0) return false;
  return S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode) || ::isatty(fd) == 1;
}
} // namespace os
