// FileWriter through a descriptor the caller holds: the caller's open file itself, never a
// reopen of its name, so what the caller wrote before stays and what it writes after follows.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/os/FileWriter.h"

namespace os
{
namespace
{
// Room for size bytes from start, so a full disk fails before any byte changes. A descriptor that
// appends keeps its file's size: a longer file would move where the write lands. Where the file
// system reserves nothing the write goes on as a plain write would.
bool ReserveFrom(int fd, off_t start, off_t size, bool keepSize)
{
  if (size <= 0) return true;
  struct stat st;
  if (::fstat(fd, &st) != 0) return false;
  if (::fallocate(fd, keepSize ? FALLOC_FL_KEEP_SIZE : 0, start, size) == 0) return true;
  const int error = errno;
  if (error == EOPNOTSUPP || error == ENOSYS) return true;
  struct stat now;
  if (::fstat(fd, &now) == 0 && now.st_size != st.st_size) (void)::ftruncate(fd, st.st_size);
  errno = error;
  return false;
}

// Plain writes, so the open file's offset moves past them (and O_APPEND appends).
bool WriteOn(int fd, const char* p, size_t left)
{
  while (left > 0)
  {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0) return false;
    if (n == 0)
    {
      errno = EIO;
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}
} // namespace

bool FileWriter::OpenDescriptor(int fd, NonRegularTarget nonRegular)
{
  Abandon();
  mElsewhere.clear();
  mKept.clear();
  struct stat st;
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fstat(fd, &st) != 0) return false;
  if (S_ISDIR(st.st_mode))
  {
    errno = EISDIR;
    return false;
  }
  // A descriptor open for reading only takes no write, as a shell's redirection onto it would not.
  if ((flags & O_ACCMODE) == O_RDONLY)
  {
    errno = EBADF;
    return false;
  }
  if (!S_ISREG(st.st_mode) && nonRegular == NonRegularTarget::kRefuse)
  {
    errno = EINVAL;
    return false;
  }
  // A copy of the descriptor shares the open file, its offset and flags; closing it leaves the
  // caller's open.
  const int own = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (own < 0) return false;
  if (!S_ISREG(st.st_mode))
  {
    Use(Mode::kStream, own);
    mRegular = false;
    mFifo = S_ISFIFO(st.st_mode);
    return true;
  }
  mTargetFd = own;
  // Its folder is unknown, so the new file goes to the temporary folder.
  if (MakeCopySource(false, false, ""))
  {
    mMode = Mode::kThrough;
    return true;
  }
  // No new file anywhere: only a render from the file's start can be written straight, as it
  // goes back to its header.
  const int error = errno;
  if ((flags & O_APPEND) != 0 || ::lseek(own, 0, SEEK_CUR) != 0)
  {
    CloseAll();
    errno = error;
    return false;
  }
  Use(Mode::kStream, mTargetFd);
  mTargetFd = -1;
  return true;
}

bool FileWriter::CopyThroughDescriptor(int from)
{
  struct stat source, target;
  const int flags = ::fcntl(mTargetFd, F_GETFL);
  if (flags < 0 || ::fstat(from, &source) != 0 || ::fstat(mTargetFd, &target) != 0) return false;
  const bool append = (flags & O_APPEND) != 0;
  const off_t start = append ? target.st_size : ::lseek(mTargetFd, 0, SEEK_CUR);
  if (start < 0 || !ReserveFrom(mTargetFd, start, source.st_size, append)) return false;
  mInPlace = true; // from here on the target changes
  std::vector<char> buf(size_t{1} << 20);
  for (off_t at = 0; at < source.st_size;)
  {
    const ssize_t n = ::pread(from, buf.data(), buf.size(), at);
    if (n < 0) return false;
    if (n == 0)
    {
      errno = EIO;
      return false;
    }
    if (!WriteOn(mTargetFd, buf.data(), static_cast<size_t>(n))) return false;
    at += n;
  }
  // Old bytes past the render go only where the render replaced the whole file.
  if (start == 0 && ::ftruncate(mTargetFd, source.st_size) != 0) return false;
  if (::fsync(mTargetFd) != 0) return false;
  const int fd = mTargetFd;
  mTargetFd = -1;
  return ::close(fd) == 0;
}
} // namespace os
