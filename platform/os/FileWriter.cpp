#include "platform/os/FileWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "platform/os/FileAttributes.h"
#include "platform/os/Files.h"
#include "platform/os/LinkWalk.h"
#include "platform/os/WriteIo.h"

namespace os
{
namespace
{
// A folder whose entries can be added but not renamed or removed: a new file made in it would stay.
bool AppendOnly(int dirFd)
{
  struct statx stx;
  if (::statx(dirFd, "", AT_EMPTY_PATH, 0, &stx) != 0) return false;
  const auto flags = static_cast<unsigned long long>(STATX_ATTR_APPEND | STATX_ATTR_IMMUTABLE);
  return (stx.stx_attributes_mask & stx.stx_attributes & flags) != 0;
}

// A name in the folder for the new file, hidden and sharing nothing with the target's, so a
// leftover never looks like one of the files listed by their names.
std::string TempName(unsigned n)
{
  char buf[64];
  std::snprintf(buf, sizeof(buf), ".omb-tmp-%ld-%u", static_cast<long>(::getpid()), n);
  return buf;
}

std::atomic<unsigned>& Counter()
{
  static std::atomic<unsigned> counter{0};
  return counter;
}

// A nameless file gets its name through /proc; without /proc only a privileged process can
// give it one.
bool NamelessCanBeNamed() { return ::access("/proc/self/fd", F_OK) == 0 || ::geteuid() == 0; }

// The mode of a new file that is only copied from: its owner's alone, whatever the target is.
constexpr mode_t kOwnerOnly = 0600;

// A new, empty file in the folder, readable so that it can be copied into the target: nameless
// where the file system allows it (and, when it must be renamed over the target, it can be
// named), so that it goes with the process however that ends; else under a temporary name when
// mayName. -1 with errno when none can be made there.
int CreateTemp(int dirFd, bool mayName, std::string& name, bool toBeNamed = false, mode_t mode = kOwnerOnly)
{
  name.clear();
  if (!toBeNamed || NamelessCanBeNamed())
  {
    const int nameless = ::openat(dirFd, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
    if (nameless >= 0 || !mayName) return nameless;
  }
  if (!mayName)
  {
    errno = EOPNOTSUPP;
    return -1;
  }
  for (int attempt = 0; attempt < 16; ++attempt)
  {
    const std::string candidate = TempName(Counter().fetch_add(1));
    const int fd = ::openat(dirFd, candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0)
    {
      name = candidate;
      return fd;
    }
    if (errno != EEXIST) break;
  }
  return -1;
}

// Gives the open file fd a name in the folder, the first free one that nameFor makes; false with
// errno when none could be given.
template <typename NameFor>
bool LinkAs(int fd, int dirFd, NameFor nameFor, std::string& name)
{
  char proc[64];
  std::snprintf(proc, sizeof(proc), "/proc/self/fd/%d", fd);
  for (unsigned attempt = 0; attempt < 16; ++attempt)
  {
    const std::string candidate = nameFor(attempt);
    // Through /proc, as any user may; without /proc only a privileged process can.
    if (::linkat(AT_FDCWD, proc, dirFd, candidate.c_str(), AT_SYMLINK_FOLLOW) == 0 ||
        (errno == ENOENT && ::linkat(fd, "", dirFd, candidate.c_str(), AT_EMPTY_PATH) == 0))
    {
      name = candidate;
      return true;
    }
    if (errno != EEXIST) return false;
  }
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

int OpenFolder(const std::string& folder)
{
  // Readable where it may be, to make a rename durable; else only a handle to work in.
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0 && errno == EACCES) return ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  return fd;
}
} // namespace

std::string TemporaryFolder()
{
  const char* env = std::getenv("TMPDIR");
  struct stat st;
  if (env && env[0] == kPathSeparator && ::stat(env, &st) == 0 && S_ISDIR(st.st_mode)) return env;
  return "/tmp";
}

FileWriter::~FileWriter() { Abandon(); }

void FileWriter::CloseAll()
{
  const int saved = errno;
  CloseFd(mFd);
  CloseFd(mTargetFd);
  CloseFd(mDirFd);
  CloseFd(mTempDirFd);
  errno = saved;
}

void FileWriter::Use(Mode mode, int fd)
{
  mNameCanGo = true;
  mMode = mode;
  mFd = fd;
  mInPlace = mode == Mode::kStream;
  mRegular = true;
  mFifo = false;
}

bool FileWriter::Open(const std::string& path, NonRegularTarget nonRegular)
{
  Abandon();
  mElsewhere.clear();
  mKept.clear();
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
    Use(Mode::kStream, fd);
    mRegular = ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode);
    mFifo = !mRegular && S_ISFIFO(opened.st_mode);
    return true;
  }
  if (asIs) return OpenDescriptorTarget(target);
  return OpenRegular(target, exists);
}

bool FileWriter::OpenDescriptorTarget(const std::string& target)
{
  // The file an open descriptor holds (deleted, or out of reach by any name) can only be written
  // into; its folder is unknown, so the new file goes to the temporary folder.
  mTargetFd = ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (mTargetFd < 0) return false;
  if (!IsRegular(mTargetFd))
  {
    CloseAll();
    errno = EINVAL;
    return false;
  }
  if (MakeCopySource(false, false, "")) return true;
  Use(Mode::kStream, mTargetFd);
  mTargetFd = -1;
  return true;
}

bool FileWriter::OpenRegular(const std::string& target, bool exists)
{
  const std::string folder = FolderOf(target);
  mName = NameOf(target);
  mDirFd = OpenFolder(folder);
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

  // Every name of a file with several links must see the new contents, and a named file in a
  // folder that keeps every entry could never be removed: those are copied into.
  const bool appendOnly = AppendOnly(mDirFd);
  bool besideRefused = false;
  if (!(exists && st.st_nlink > 1) && !appendOnly)
  {
    // The replacement gets the old file's mode, or a new file's.
    const int tempFd = CreateTemp(mDirFd, true, mTempName, true, 0666);
    if (tempFd >= 0)
    {
      if (!KeepBeside(tempFd, folder))
      {
        CloseAll();
        return false;
      }
      // What the old file is to its users would be lost with it: it is copied into instead, from
      // a file of its owner's alone.
      const bool replace = mTargetFd < 0 || CarryAttributes(mTargetFd, tempFd);
      Use(replace ? Mode::kReplace : Mode::kCopyIn, tempFd);
      if (!replace && ::fchmod(tempFd, kOwnerOnly) != 0)
      {
        Abandon();
        return false;
      }
      return true;
    }
    // Only an existing file the user may write is written into when no new file can be made.
    if (mTargetFd < 0 || !(errno == EACCES || errno == EPERM || errno == EROFS))
    {
      CloseAll();
      return false;
    }
    besideRefused = true;
  }
  if (MakeCopySource(!besideRefused, !appendOnly, folder)) return true;

  // No new file anywhere: straight into the target, as a plain open would.
  if (mTargetFd >= 0)
  {
    Use(Mode::kStream, mTargetFd);
    mTargetFd = -1;
  }
  else
  {
    // A new file in an append-only folder is made under its own name.
    const int fd = ::openat(mDirFd, mName.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0)
    {
      CloseAll();
      return false;
    }
    if (!IsRegular(fd))
    {
      ::close(fd);
      CloseAll();
      errno = EINVAL;
      return false;
    }
    Use(Mode::kStream, fd);
  }
  CloseFd(mDirFd);
  return true;
}

bool FileWriter::KeepBeside(int tempFd, const std::string& folder)
{
  // The new file's folder is the target's; its own handle, so either can be closed alone.
  mTempDirFd = ::fcntl(mDirFd, F_DUPFD_CLOEXEC, 0);
  if (mTempDirFd >= 0)
  {
    mTempDir = folder;
    return true;
  }
  const int error = errno;
  ::close(tempFd);
  if (!mTempName.empty()) ::unlinkat(mDirFd, mTempName.c_str(), 0);
  mTempName.clear();
  errno = error;
  return false;
}

bool FileWriter::MakeCopySource(bool beside, bool besideNamed, const std::string& folder)
{
  if (beside && mDirFd >= 0)
  {
    const int fd = CreateTemp(mDirFd, besideNamed, mTempName);
    if (fd >= 0 && KeepBeside(fd, folder))
    {
      Use(Mode::kCopyIn, fd);
      mNameCanGo = besideNamed;
      return true;
    }
  }
  const std::string temporary = TemporaryFolder();
  const int dirFd = OpenFolder(temporary);
  if (dirFd < 0) return false;
  const int fd = CreateTemp(dirFd, true, mTempName);
  if (fd < 0)
  {
    ::close(dirFd);
    return false;
  }
  mTempDirFd = dirFd;
  mTempDir = mElsewhere = temporary;
  Use(Mode::kCopyIn, fd);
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
  if (!mRegular) return writeio::WriteFully(mFd, data.data(), data.size(), -1);
  const off_t size = static_cast<off_t>(data.size());
  if (mMode == Mode::kStream && !writeio::Reserve(mFd, 0, size)) return false;
  return writeio::WriteFully(mFd, data.data(), data.size(), 0) && ::ftruncate(mFd, size) == 0;
}

bool FileWriter::Truncate()
{
  if (mFd < 0)
  {
    errno = EBADF;
    return false;
  }
  return !(mMode == Mode::kStream && mRegular) || ::ftruncate(mFd, 0) == 0;
}

bool FileWriter::TakeTarget(const std::function<void()>& tellWait)
{
  if (mTargetFd < 0)
  {
    // The target is gone since, or a new file in an append-only folder: made as a plain open would.
    if (mDirFd < 0)
    {
      errno = EBADF;
      return false;
    }
    mTargetFd = ::openat(mDirFd, mName.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
    if (mTargetFd < 0) return false;
    if (!IsRegular(mTargetFd))
    {
      errno = EINVAL;
      return false;
    }
  }
  // One copy into the file at a time: another writer's waits (a signal ends the wait, with the
  // target as it was), so the target ends as one whole contents. The lock is this open file's
  // own and goes with it.
  return writeio::LockForCopy(mTargetFd, tellWait);
}

bool FileWriter::CopyIntoTarget(int from)
{
  struct stat st;
  if (::fstat(from, &st) != 0 || !writeio::Reserve(mTargetFd, 0, st.st_size)) return false;
  // From here on the target changes, and the copy finishes whatever signal comes.
  mInPlace = true;
  if (!writeio::CopyAll(from, st.st_size, mTargetFd, 0)) return false;
  return writeio::EndCopy(std::exchange(mTargetFd, -1), st.st_size);
}

std::string FileWriter::NameWhole(int reader, bool kept)
{
  // A name in a folder that keeps every entry could never go again: there only a kept file gets one.
  if (!kept && !mNameCanGo) return {};
  // Its access first, so it is never seen under the name with another.
  if (mElsewhere.empty() && mTargetFd >= 0) (void)CarryAccess(mTargetFd, reader);
  // The only whole copy of the new contents while the target is being copied into: under a name
  // the user sees, beside the target where it was made there, and no more open than the target.
  const std::string base = mName.empty() ? std::string("output") : mName;
  const auto visible = [&base](unsigned n) {
    std::string name = base;
    name += ".whole-";
    name += std::to_string(::getpid());
    if (n > 0)
    {
      name += '-';
      name += std::to_string(n);
    }
    return name;
  };
  std::string name;
  if (mTempName.empty())
  {
    if (!LinkAs(reader, mTempDirFd, visible, name)) return {};
  }
  else
  {
    name = visible(0);
    // A rename over nothing; the folder may refuse it (append-only), then the hidden name stays.
    if (::renameat2(mTempDirFd, mTempName.c_str(), mTempDirFd, name.c_str(), RENAME_NOREPLACE) != 0) name = mTempName;
    mTempName.clear();
  }
  return name;
}

bool FileWriter::Commit(const std::function<void()>& tellWait)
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
  if (mMode == Mode::kStream)
  {
    check(!mRegular || ::fsync(mFd) == 0);
    const int fd = mFd;
    mFd = -1;
    check(::close(fd) == 0);
    CloseAll();
    if (error == 0) mInPlace = false;
    mMode = Mode::kNone;
    errno = error;
    return error == 0;
  }

  // A second handle names the new file and reads it back; the checked close is the writer's.
  int reader = -1;
  if (check(::fsync(mFd) == 0)) check((reader = ::fcntl(mFd, F_DUPFD_CLOEXEC, 0)) >= 0);
  const int fd = mFd;
  mFd = -1;
  check(::close(fd) == 0);
  bool placed = false;
  if (error == 0 && mMode == Mode::kReplace)
  {
    const auto hidden = [](unsigned) { return TempName(Counter().fetch_add(1)); };
    if (mTempName.empty() && !check(LinkAs(reader, mTempDirFd, hidden, mTempName))) mTempName.clear();
    if (error == 0)
    {
      placed = ::renameat(mTempDirFd, mTempName.c_str(), mDirFd, mName.c_str()) == 0;
      if (placed)
      {
        mTempName.clear();
        (void)::fsync(mDirFd); // durable rename; a failure here does not undo the replacement
      }
      else if (errno != EBUSY && errno != EPERM && errno != EACCES)
        check(false);
    }
  }
  // Copied into the target: where it cannot be replaced, or where the folder refused the rename
  // (a mounted target, a sticky or append-only folder); or through the caller's own descriptor,
  // where it stands. The new file is named once the target is ours to copy into, so a kill
  // during the copy leaves it; the name goes once the copy is whole and synced, or when the copy
  // failed before the target changed.
  if (error == 0 && !placed && (mMode == Mode::kThrough || check(TakeTarget(tellWait))))
  {
    std::string whole = NameWhole(reader, false);
    placed = check(mMode == Mode::kThrough ? CopyThroughDescriptor(reader) : CopyIntoTarget(reader));
    if (mInPlace && !placed)
    {
      if (whole.empty()) whole = NameWhole(reader, true);
      if (!whole.empty()) mKept = mTempDir + kPathSeparator + whole;
    }
    else if (!whole.empty() && ::unlinkat(mTempDirFd, whole.c_str(), 0) != 0)
      (void)::ftruncate(reader, 0); // it cannot go, so at least it holds nothing
  }
  if (!mTempName.empty() && ::unlinkat(mTempDirFd, mTempName.c_str(), 0) != 0 && reader >= 0)
    (void)::ftruncate(reader, 0); // it cannot go, so at least it holds nothing
  mTempName.clear();
  CloseFd(reader);
  CloseAll();
  mMode = Mode::kNone;
  if (error == 0) mInPlace = false;
  errno = error;
  return error == 0;
}

void FileWriter::Abandon()
{
  const int saved = errno;
  if (!mTempName.empty() && mTempDirFd >= 0 && ::unlinkat(mTempDirFd, mTempName.c_str(), 0) != 0 && mFd >= 0)
    (void)::ftruncate(mFd, 0);
  mTempName.clear();
  CloseAll();
  mMode = Mode::kNone;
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
