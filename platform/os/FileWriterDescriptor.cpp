// FileWriter through a descriptor the caller holds: the caller's open file itself, never a
// reopen of its name, so what the caller wrote before stays and what it writes after follows.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/os/FileWriter.h"
#include "platform/os/WriteIo.h"

namespace os
{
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
    mElsewhere = TemporaryFolder();
    errno = error;
    return false;
  }
  Use(Mode::kStream, mTargetFd);
  mTargetFd = -1;
  return true;
}

bool FileWriter::CopyThroughDescriptor(int from)
{
  // The caller's open file is the caller's: no lock is taken on it, and what the caller or anyone
  // else adds to it while the copy runs stays.
  struct stat source, target;
  const int flags = ::fcntl(mTargetFd, F_GETFL);
  if (flags < 0 || ::fstat(from, &source) != 0 || ::fstat(mTargetFd, &target) != 0) return false;
  // A descriptor that appends keeps its file's size while room is reserved: a longer file would
  // move where the write lands.
  const bool append = (flags & O_APPEND) != 0;
  const off_t start = append ? target.st_size : ::lseek(mTargetFd, 0, SEEK_CUR);
  if (start < 0 || !writeio::Reserve(mTargetFd, start, source.st_size, append)) return false;
  // From here on the target changes, and the copy finishes whatever signal comes. Plain writes,
  // so the open file's offset moves past them (and O_APPEND appends).
  mInPlace = true;
  if (!writeio::CopyAll(from, source.st_size, mTargetFd, -1)) return false;
  // Old bytes past the render go only where it replaced a longer file from its start. An append
  // is never cut, nor a file the render alone makes longer: whatever follows it then is someone's
  // new bytes (another writer of the same descriptor).
  const bool stale = !append && start == 0 && target.st_size > source.st_size;
  const off_t end = stale ? ::lseek(mTargetFd, 0, SEEK_CUR) : -1;
  return writeio::EndCopy(std::exchange(mTargetFd, -1), end);
}
} // namespace os
