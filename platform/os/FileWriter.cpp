#include "platform/os/FileWriter.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <vector>

#include "platform/os/FileAttributes.h"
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

std::string NameOf(const std::string& path)
{
  const size_t slash = path.rfind(kPathSeparator);
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool ReadLink(const std::string& path, const struct stat& st, std::string& text)
{
  // Some file systems report no length for a link; PATH_MAX bounds what the kernel returns.
  text.assign(static_cast<size_t>(st.st_size > 0 ? st.st_size : PATH_MAX) + 1, '\0');
  const ssize_t n = ::readlink(path.c_str(), text.data(), text.size());
  if (n < 0) return false;
  if (n == 0 || static_cast<size_t>(n) >= text.size())
  {
    // Empty, or it changed while being read.
    errno = ENOENT;
    return false;
  }
  text.resize(static_cast<size_t>(n));
  return true;
}

// A link in /proc/PID/fd (reached from /dev/stdout or /dev/fd/N) leads to an open file itself;
// its text ("pipe:[123]", "/x (deleted)") need not be a path to it.
bool OnProc(const std::string& link)
{
  struct statfs fs;
  return ::statfs(FolderOf(link).c_str(), &fs) == 0 && fs.f_type == PROC_SUPER_MAGIC;
}

// The path that a write to path lands on: every link in the last component followed (folders on
// the way are the kernel's business). A missing file ends the walk: a plain open creates it there.
// asIs: path leads to an open file that only its own name reaches; open it as a plain open does.
bool FollowLinks(const std::string& path, std::string& out, bool& asIs)
{
  asIs = false;
  std::string p = path;
  std::string text;
  for (int i = 0; i < kMaxLinks; ++i)
  {
    struct stat st;
    if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
    {
      out = p;
      return true;
    }
    if (OnProc(p))
    {
      // A regular file whose text names it still is followed like any link, so it is replaced
      // by its name as any other file is.
      struct stat real, named;
      if (::stat(p.c_str(), &real) != 0) return false;
      if (!S_ISREG(real.st_mode) || !ReadLink(p, st, text) || text[0] != kPathSeparator ||
          ::stat(text.c_str(), &named) != 0 || named.st_dev != real.st_dev || named.st_ino != real.st_ino)
      {
        out = p;
        asIs = true;
        return true;
      }
      p = text;
      continue;
    }
    if (!ReadLink(p, st, text)) return false;
    p = text[0] == kPathSeparator ? text : FolderPrefix(p) + text;
  }
  errno = ELOOP;
  return false;
}

// A folder whose entries can be added but not renamed or removed: a new file made in it would stay.
bool AppendOnly(int dirFd)
{
  struct statx stx;
  if (::statx(dirFd, "", AT_EMPTY_PATH, 0, &stx) != 0) return false;
  const auto flags = static_cast<unsigned long long>(STATX_ATTR_APPEND | STATX_ATTR_IMMUTABLE);
  return (stx.stx_attributes_mask & stx.stx_attributes & flags) != 0;
}

// A new, empty file in the folder, under a hidden name that shares nothing with the target's, so
// a leftover never looks like one of the files listed by their names. Readable, so that it can be
// copied into the target where the rename is refused. -1 with errno when none can be made there.
int CreateTemp(int dirFd, std::string& name)
{
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 16; ++attempt)
  {
    char buf[64];
    std::snprintf(buf, sizeof(buf), ".omb-tmp-%ld-%u", static_cast<long>(::getpid()), counter.fetch_add(1));
    const int fd = ::openat(dirFd, buf, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0)
    {
      name = buf;
      return fd;
    }
    if (errno != EEXIST) break;
  }
  name.clear();
  return -1;
}

// Writes all of data at offset, resuming after short writes; a FIFO or device takes it where it
// is (offset < 0). A signal fails it with EINTR.
bool WriteFully(int fd, const char* p, size_t left, off_t offset)
{
  while (left > 0)
  {
    const ssize_t n = offset < 0 ? ::write(fd, p, left) : ::pwrite(fd, p, left, offset);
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

// Room for size bytes from the start of fd before any of its bytes change, holes of a sparse file
// included: a full disk fails here with the file as it was. Where the file system reserves
// nothing the write goes on as a plain open's would.
bool Reserve(int fd, off_t size)
{
  if (size <= 0) return true;
  struct stat st;
  if (::fstat(fd, &st) != 0) return false;
  if (::fallocate(fd, 0, 0, size) == 0) return true;
  const int error = errno;
  if (error == EOPNOTSUPP || error == ENOSYS) return true;
  struct stat now;
  if (::fstat(fd, &now) == 0 && now.st_size != st.st_size) (void)::ftruncate(fd, st.st_size);
  errno = error;
  return false;
}

bool IsRegular(int fd)
{
  struct stat st;
  return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

void CloseFd(int& fd)
{
  if (fd >= 0) ::close(fd);
  fd = -1;
}
} // namespace

FileWriter::~FileWriter() { Abandon(); }

void FileWriter::CloseAll()
{
  const int saved = errno;
  CloseFd(mFd);
  CloseFd(mTargetFd);
  CloseFd(mDirFd);
  errno = saved;
}

bool FileWriter::Open(const std::string& path, NonRegularTarget nonRegular)
{
  Abandon();
  if (path.empty())
  {
    errno = ENOENT;
    return false;
  }
  std::string target;
  bool asIs = false;
  if (!FollowLinks(path, target, asIs)) return false;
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
    // A device, FIFO or pipe is written into, never replaced by a file.
    const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) return false;
    struct stat opened;
    mFd = fd;
    mInPlace = true;
    mRegular = ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode);
    mFifo = !mRegular && S_ISFIFO(opened.st_mode);
    return true;
  }
  if (asIs)
  {
    // A regular file reached only through its descriptor (deleted, or out of reach by name) can
    // only be written into.
    mFd = ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (mFd < 0) return false;
    if (!IsRegular(mFd))
    {
      CloseAll();
      errno = EINVAL;
      return false;
    }
    mInPlace = true;
    mRegular = true;
    mFifo = false;
    return true;
  }
  return OpenRegular(target, exists);
}

bool FileWriter::OpenRegular(const std::string& target, bool exists)
{
  const std::string folder = FolderOf(target);
  mName = NameOf(target);
  // Readable where it may be, to make the rename durable; else only a handle to work in.
  mDirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (mDirFd < 0 && errno == EACCES) mDirFd = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (mDirFd < 0) return false;

  struct stat st{};
  if (exists)
  {
    // The plain open decides whether the user may write the file: its mode, ACLs, a read-only
    // mount. Not blocking, in case a FIFO took the file's place since the stat.
    mTargetFd = ::openat(mDirFd, mName.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (mTargetFd < 0 || ::fstat(mTargetFd, &st) != 0 || !S_ISREG(st.st_mode))
    {
      if (mTargetFd >= 0) errno = EINVAL;
      CloseAll();
      return false;
    }
  }

  // Every name of a file with several links must see the new contents, and a new file in a folder
  // that keeps every entry could never be removed.
  if (!(exists && st.st_nlink > 1) && !AppendOnly(mDirFd))
  {
    const int tempFd = CreateTemp(mDirFd, mTempName);
    if (tempFd >= 0)
    {
      if (mTargetFd < 0 || CarryAttributes(mTargetFd, tempFd))
      {
        mFd = tempFd;
        mInPlace = false;
        mRegular = true;
        mFifo = false;
        return true;
      }
      // What the old file is to its users would be lost with it: written into instead.
      ::close(tempFd);
      ::unlinkat(mDirFd, mTempName.c_str(), 0);
      mTempName.clear();
    }
    else if (mTargetFd < 0 || !(errno == EACCES || errno == EPERM || errno == EROFS))
    {
      // Only an existing file the user may write is written into when no new file can be made.
      CloseAll();
      return false;
    }
  }

  if (mTargetFd >= 0)
  {
    mFd = mTargetFd;
    mTargetFd = -1;
  }
  else
  {
    // A new file in an append-only folder is made under its own name, as a plain open does.
    mFd = ::openat(mDirFd, mName.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
    if (mFd < 0 || !IsRegular(mFd))
    {
      if (mFd >= 0) errno = EINVAL;
      CloseAll();
      return false;
    }
  }
  CloseFd(mDirFd);
  mInPlace = true;
  mRegular = true;
  mFifo = false;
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
  if (!mRegular) return WriteFully(mFd, data.data(), data.size(), -1);
  const off_t size = static_cast<off_t>(data.size());
  if (mInPlace && !Reserve(mFd, size)) return false;
  return WriteFully(mFd, data.data(), data.size(), 0) && ::ftruncate(mFd, size) == 0;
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

bool FileWriter::CopyIntoTarget(int from)
{
  if (mTargetFd < 0)
  {
    mTargetFd = ::openat(mDirFd, mName.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (mTargetFd < 0) return false;
    if (!IsRegular(mTargetFd))
    {
      errno = EINVAL;
      return false;
    }
  }
  struct stat st;
  if (::fstat(from, &st) != 0 || !Reserve(mTargetFd, st.st_size)) return false;
  mInPlace = true; // from here on the target changes
  std::vector<char> buf(size_t{1} << 16);
  for (off_t at = 0; at < st.st_size;)
  {
    const ssize_t n = ::pread(from, buf.data(), buf.size(), at);
    if (n < 0) return false;
    if (n == 0)
    {
      errno = EIO;
      return false;
    }
    if (!WriteFully(mTargetFd, buf.data(), static_cast<size_t>(n), at)) return false;
    at += n;
  }
  if (::ftruncate(mTargetFd, st.st_size) != 0 || ::fsync(mTargetFd) != 0) return false;
  const int fd = mTargetFd;
  mTargetFd = -1;
  return ::close(fd) == 0;
}

bool FileWriter::Commit()
{
  if (mFd < 0)
  {
    errno = EBADF;
    return false;
  }
  int error = 0;
  auto check = [&error](bool ok) {
    if (!ok && error == 0) error = errno != 0 ? errno : EIO;
    return ok;
  };
  if (mTempName.empty())
  {
    check(!mRegular || ::fsync(mFd) == 0);
    const int fd = mFd;
    mFd = -1;
    check(::close(fd) == 0);
    CloseAll();
    if (error == 0) mInPlace = false;
    errno = error;
    return error == 0;
  }

  // A second handle reads the new file back should the rename be refused; the checked close is
  // the writer's.
  int reader = -1;
  if (check(::fsync(mFd) == 0)) check((reader = ::fcntl(mFd, F_DUPFD_CLOEXEC, 0)) >= 0);
  const int fd = mFd;
  mFd = -1;
  check(::close(fd) == 0);
  bool renamed = false;
  if (error == 0)
  {
    renamed = ::renameat(mDirFd, mTempName.c_str(), mDirFd, mName.c_str()) == 0;
    if (renamed)
      (void)::fsync(mDirFd); // durable rename; a failure here does not undo the replacement
    else if (errno == EBUSY || errno == EPERM || errno == EACCES)
      check(CopyIntoTarget(reader)); // a mounted target, a sticky or append-only folder
    else
      check(false);
  }
  if (!renamed && ::unlinkat(mDirFd, mTempName.c_str(), 0) != 0 && reader >= 0)
    (void)::ftruncate(reader, 0); // it cannot go, so at least it holds nothing
  CloseFd(reader);
  mTempName.clear();
  CloseAll();
  if (error == 0) mInPlace = false;
  errno = error;
  return error == 0;
}

void FileWriter::Abandon()
{
  const int saved = errno;
  if (!mTempName.empty() && mDirFd >= 0 && ::unlinkat(mDirFd, mTempName.c_str(), 0) != 0 && mFd >= 0)
    (void)::ftruncate(mFd, 0);
  mTempName.clear();
  CloseAll();
  mInPlace = false;
  mFifo = false;
  errno = saved;
}

bool WriteWholeFile(const std::string& path, std::string_view data, NonRegularTarget nonRegular)
{
  FileWriter writer;
  return writer.Open(path, nonRegular) && writer.WriteAll(data) && writer.Commit();
}
} // namespace os
