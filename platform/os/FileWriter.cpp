#include "platform/os/FileWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>

#include "platform/os/Files.h"

namespace os
{
namespace
{
// Links followed before giving up, as the kernel does for a path.
constexpr int kMaxLinks = 40;

std::string FolderOf(const std::string& path)
{
  const size_t slash = path.rfind(kPathSeparator);
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string FolderPrefix(const std::string& path)
{
  const size_t slash = path.rfind(kPathSeparator);
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The path that a write to path lands on: every link in the last component followed (folders on
// the way are the kernel's business). A missing file ends the walk: a plain open creates it there.
bool FollowLinks(const std::string& path, std::string& out)
{
  std::string p = path;
  for (int i = 0; i < kMaxLinks; ++i)
  {
    struct stat st;
    if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
    {
      out = p;
      return true;
    }
    // Some file systems report no length for a link; PATH_MAX bounds what the kernel returns.
    std::string target(static_cast<size_t>(st.st_size > 0 ? st.st_size : PATH_MAX) + 1, '\0');
    const ssize_t n = ::readlink(p.c_str(), target.data(), target.size());
    if (n < 0) return false;
    if (n == 0 || static_cast<size_t>(n) >= target.size())
    {
      // Empty, or it changed while being read.
      errno = ENOENT;
      return false;
    }
    target.resize(static_cast<size_t>(n));
    p = target[0] == kPathSeparator ? target : FolderPrefix(p) + target;
  }
  errno = ELOOP;
  return false;
}

// A new, empty file in the folder of target, under a hidden name that shares nothing with the
// target's, so a leftover never looks like one of the files listed by their names. -1 with errno
// when none can be made there.
int CreateTempBeside(const std::string& target, std::string& tempPath)
{
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 16; ++attempt)
  {
    char name[64];
    std::snprintf(name, sizeof(name), ".omb-tmp-%ld-%u", static_cast<long>(::getpid()), counter.fetch_add(1));
    tempPath = FolderPrefix(target) + name;
    const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) return fd;
    if (errno != EEXIST) break;
  }
  tempPath.clear();
  return -1;
}

// Writes all of data at offset, resuming after short writes and signals; a FIFO or device takes
// it where it is (offset < 0).
bool WriteFully(int fd, std::string_view data, off_t offset)
{
  const char* p = data.data();
  size_t left = data.size();
  while (left > 0)
  {
    const ssize_t n = offset < 0 ? ::write(fd, p, left) : ::pwrite(fd, p, left, offset);
    if (n < 0)
    {
      if (errno == EINTR) continue;
      return false;
    }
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

// Makes a rename durable; a failure here does not undo the replacement.
void SyncFolder(const std::string& folder)
{
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// The new file takes the old one's owner where the user may give it, then its mode (a change of
// owner clears set-id bits, so the mode comes second). Neither failing stops the write.
void TakeOwnerAndMode(int fd, const struct stat& old)
{
  struct stat st;
  if (::fstat(fd, &st) == 0 && (st.st_uid != old.st_uid || st.st_gid != old.st_gid))
  {
    if (::fchown(fd, old.st_uid, old.st_gid) != 0) (void)::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
  }
  (void)::fchmod(fd, old.st_mode & 07777);
}
} // namespace

FileWriter::~FileWriter() { Abandon(); }

bool FileWriter::Open(const std::string& path, NonRegularTarget nonRegular)
{
  Abandon();
  if (path.empty())
  {
    errno = ENOENT;
    return false;
  }
  std::string target;
  if (!FollowLinks(path, target)) return false;
  if (target.back() == kPathSeparator)
  {
    errno = EISDIR;
    return false;
  }

  struct stat st;
  const bool exists = ::stat(target.c_str(), &st) == 0;
  if (!exists && errno != ENOENT) return false;
  if (exists && S_ISDIR(st.st_mode))
  {
    errno = EISDIR;
    return false;
  }
  if (exists && !S_ISREG(st.st_mode))
  {
    if (nonRegular == NonRegularTarget::kRefuse)
    {
      errno = EINVAL;
      return false;
    }
    // A device or FIFO is written into, never replaced by a file.
    const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) return false;
    mFd = fd;
    mInPlace = true;
    mRegular = false;
    mFifo = S_ISFIFO(st.st_mode);
    mTarget = target;
    return true;
  }

  int targetFd = -1;
  if (exists)
  {
    // The plain open decides whether the user may write the file: its mode, ACLs, a read-only
    // mount. Not blocking, in case a FIFO took the file's place since the stat.
    targetFd = ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (targetFd < 0) return false;
    if (::fstat(targetFd, &st) != 0 || !S_ISREG(st.st_mode))
    {
      ::close(targetFd);
      errno = EINVAL;
      return false;
    }
  }

  const int tempFd = CreateTempBeside(target, mTempPath);
  const int tempError = errno;
  if (tempFd >= 0)
  {
    if (targetFd >= 0)
    {
      ::close(targetFd);
      TakeOwnerAndMode(tempFd, st);
    }
    mFd = tempFd;
    mInPlace = false;
  }
  else if (targetFd >= 0 && (tempError == EACCES || tempError == EPERM || tempError == EROFS))
  {
    // The folder takes no new file, but the file itself may be written: in place.
    mFd = targetFd;
    mInPlace = true;
  }
  else
  {
    if (targetFd >= 0) ::close(targetFd);
    errno = tempError;
    return false;
  }
  mRegular = true;
  mFifo = false;
  mTarget = target;
  return true;
}

int FileWriter::DuplicateFd() const { return mFd < 0 ? -1 : ::fcntl(mFd, F_DUPFD_CLOEXEC, 0); }

bool FileWriter::WriteAll(std::string_view data)
{
  if (mFd < 0)
  {
    errno = EBADF;
    return false;
  }
  if (!mRegular) return WriteFully(mFd, data, -1);
  if (!mInPlace) return WriteFully(mFd, data, 0);

  struct stat st;
  if (::fstat(mFd, &st) != 0) return false;
  const off_t oldSize = st.st_size;
  const off_t newSize = static_cast<off_t>(data.size());
  if (newSize > oldSize)
  {
    // Room for all of it first: a full disk fails here, before an old byte is overwritten.
    const int e = ::posix_fallocate(mFd, 0, newSize);
    if (e != 0)
    {
      (void)::ftruncate(mFd, oldSize);
      errno = e;
      return false;
    }
  }
  return WriteFully(mFd, data, 0) && ::ftruncate(mFd, newSize) == 0;
}

bool FileWriter::Truncate()
{
  if (mFd < 0)
  {
    errno = EBADF;
    return false;
  }
  return !(mInPlace && mRegular) || ::ftruncate(mFd, 0) == 0;
}

bool FileWriter::Commit()
{
  if (mFd < 0)
  {
    errno = EBADF;
    return false;
  }
  bool ok = !mRegular || ::fsync(mFd) == 0;
  int error = ok ? 0 : errno;
  if (::close(mFd) != 0 && ok)
  {
    ok = false;
    error = errno;
  }
  mFd = -1;
  if (!mTempPath.empty())
  {
    if (ok && ::rename(mTempPath.c_str(), mTarget.c_str()) != 0)
    {
      ok = false;
      error = errno;
    }
    if (ok) SyncFolder(FolderOf(mTarget));
    else ::unlink(mTempPath.c_str());
    mTempPath.clear();
  }
  mInPlace = false;
  if (!ok) errno = error;
  return ok;
}

void FileWriter::Abandon()
{
  if (mFd >= 0) ::close(mFd);
  mFd = -1;
  if (!mTempPath.empty()) ::unlink(mTempPath.c_str());
  mTempPath.clear();
  mInPlace = false;
  mFifo = false;
}

bool WriteWholeFile(const std::string& path, std::string_view data, NonRegularTarget nonRegular)
{
  FileWriter writer;
  return writer.Open(path, nonRegular) && writer.WriteAll(data) && writer.Commit();
}
} // namespace os
