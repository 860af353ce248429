#include "platform/os/WriteIo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace os::writeio
{
namespace
{
// The room the file system says is free must hold what the write of size bytes at start adds: the
// blocks the file holds can only be those within its length, and a hole before start takes none.
// A share on top for the blocks that map them.
bool RoomFor(int fd, const struct stat& st, off_t start, off_t size)
{
  struct statvfs vfs;
  if (::fstatvfs(fd, &vfs) != 0 || vfs.f_blocks == 0 || vfs.f_frsize == 0) return true;
  const auto held = static_cast<uint64_t>(st.st_blocks) * 512;
  const auto overlap = static_cast<uint64_t>(std::max<off_t>(0, std::min<off_t>(st.st_size, start + size) - start));
  const auto wanted = static_cast<uint64_t>(size);
  const uint64_t reused = std::min(held, overlap);
  if (wanted <= reused) return true;
  const uint64_t adds = wanted - reused;
  const uint64_t needs = adds + adds / 128 + 4 * uint64_t{vfs.f_frsize};
  // Blocks kept for root count for root alone.
  const uint64_t free = uint64_t{::geteuid() == 0 ? vfs.f_bfree : vfs.f_bavail} * vfs.f_frsize;
  if (needs <= free) return true;
  errno = ENOSPC;
  return false;
}
} // namespace

bool WriteFully(int fd, const char* p, size_t left, off_t offset, OnSignal onSignal)
{
  while (left > 0)
  {
    const ssize_t n = Retried(onSignal, [&] { return offset < 0 ? ::write(fd, p, left) : ::pwrite(fd, p, left, offset); });
    if (n < 0) return false;
    if (n == 0)
    {
      errno = EIO;
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
    if (offset >= 0) offset += n;
  }
  return true;
}

bool Reserve(int fd, off_t start, off_t size, bool keepSize)
{
  if (size <= 0) return true;
  struct stat st;
  if (::fstat(fd, &st) != 0) return false;
  if (::fallocate(fd, keepSize ? FALLOC_FL_KEEP_SIZE : 0, start, size) == 0) return true;
  const int error = errno;
  if (error == EOPNOTSUPP || error == ENOSYS) return RoomFor(fd, st, start, size);
  struct stat now;
  if (::fstat(fd, &now) == 0 && now.st_size != st.st_size) (void)::ftruncate(fd, st.st_size);
  errno = error;
  return false;
}

bool CopyAll(int from, off_t size, int to, off_t toOffset)
{
  std::vector<char> buf(size_t{1} << 20);
  for (off_t at = 0; at < size;)
  {
    const ssize_t n = Retried(OnSignal::kFinish, [&] { return ::pread(from, buf.data(), buf.size(), at); });
    if (n < 0) return false;
    if (n == 0)
    {
      errno = EIO;
      return false;
    }
    if (!WriteFully(to, buf.data(), static_cast<size_t>(n), toOffset < 0 ? -1 : toOffset + at, OnSignal::kFinish))
      return false;
    at += n;
  }
  return true;
}

bool EndCopy(int fd, off_t cutAt)
{
  struct stat st;
  const bool cut = cutAt >= 0 && (::fstat(fd, &st) != 0 || st.st_size > cutAt);
  const bool ok = (!cut || Retried(OnSignal::kFinish, [&] { return ::ftruncate(fd, cutAt); }) == 0) &&
                  Retried(OnSignal::kFinish, [&] { return ::fsync(fd); }) == 0;
  const int error = errno;
  if (::close(fd) != 0) return false;
  errno = error;
  return ok;
}

bool LockForCopy(int fd, const std::function<void()>& tellWait)
{
  struct flock whole{};
  whole.l_type = F_WRLCK;
  whole.l_whence = SEEK_SET;
  // Asked again until it is free, so each time it is seen whose lock stands in the way; a signal
  // ends the nap, and so the wait.
  for (int tries = 0;; ++tries)
  {
    if (::fcntl(fd, F_OFD_SETLK, &whole) == 0) return true;
    if (errno != EAGAIN && errno != EACCES) return errno == ENOLCK || errno == EOPNOTSUPP || errno == EINVAL;
    // Only another copy's lock (of an open file, with no process of its own) is waited for; a
    // process's lock is the caller's own, held around the command (lockf, or flock where the file
    // system keeps it as one): the copy goes ahead unlocked, as it would be waiting for itself.
    struct flock holder = whole;
    if (::fcntl(fd, F_OFD_GETLK, &holder) == 0 && holder.l_type != F_UNLCK && holder.l_pid != -1) return true;
    if (tries == 20 && tellWait) tellWait();
    const timespec nap{0, 50'000'000};
    if (::nanosleep(&nap, nullptr) != 0) return false;
  }
}
} // namespace os::writeio
