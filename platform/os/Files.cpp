#include "platform/os/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace os
{
namespace
{
bool IsFolder(const std::string& path)
{
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Writes all of data, resuming after short writes and signals.
bool WriteAll(int fd, std::string_view data)
{
  const char* p = data.data();
  size_t left = data.size();
  while (left > 0)
  {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0)
    {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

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

// Makes a rename durable; a failure here does not undo the replacement.
void SyncFolder(const std::string& folder)
{
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}
} // namespace

bool CreateFolderIfMissing(const std::string& path)
{
  if (path.empty()) return false;
  struct stat st;
  if (::stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  // Another instance may create it at the same moment; that counts as success.
  if (::mkdir(path.c_str(), 0777) == 0 || errno == EEXIST) return IsFolder(path);
  return false;
}

bool ListRegularFiles(const std::string& folder, std::vector<std::string>& names)
{
  names.clear();
  if (folder.empty()) return false;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return false;
  const int dirFd = ::dirfd(dir);
  while (const dirent* e = ::readdir(dir))
  {
    bool regular = e->d_type == DT_REG;
    if (e->d_type == DT_UNKNOWN)
    {
      // Some file systems do not say; ask.
      struct stat st;
      regular = ::fstatat(dirFd, e->d_name, &st, 0) == 0 && S_ISREG(st.st_mode);
    }
    if (regular) names.emplace_back(e->d_name);
  }
  ::closedir(dir);
  std::sort(names.begin(), names.end(),
            [](const std::string& a, const std::string& b) { return std::strcmp(a.c_str(), b.c_str()) < 0; });
  return true;
}

ReadResult ReadWholeFile(const std::string& path, size_t maxBytes, std::string& out)
{
  if (path.empty()) return ReadResult::kCannotOpen;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return ReadResult::kCannotOpen;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
  {
    ::close(fd);
    return ReadResult::kCannotOpen;
  }
  std::string bytes;
  ReadResult result = ReadResult::kOk;
  char buf[8192];
  for (;;)
  {
    const ssize_t n = ::read(fd, buf, sizeof(buf));
    if (n < 0)
    {
      if (errno == EINTR) continue;
      result = ReadResult::kReadError;
      break;
    }
    if (n == 0) break;
    // The size is checked while reading: the file may grow after fstat.
    if (bytes.size() + static_cast<size_t>(n) > maxBytes)
    {
      result = ReadResult::kTooLarge;
      break;
    }
    bytes.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  if (result == ReadResult::kOk) out = std::move(bytes);
  return result;
}

bool WriteFileAtomic(const std::string& path, std::string_view data)
{
  if (path.empty() || path.back() == kPathSeparator) return false;
  static std::atomic<unsigned> counter{0};
  std::string tmp;
  int fd = -1;
  for (int attempt = 0; attempt < 16 && fd < 0; ++attempt)
  {
    char suffix[64];
    // A hidden name that shares nothing with the target's, so a leftover never looks like one
    // of the files that are listed by their names.
    std::snprintf(suffix, sizeof(suffix), ".omb-tmp-%ld-%u", static_cast<long>(::getpid()), counter.fetch_add(1));
    tmp = FolderPrefix(path) + suffix;
    fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return false;
  }
  if (fd < 0) return false;

  bool ok = WriteAll(fd, data) && ::fsync(fd) == 0;
  if (::close(fd) != 0) ok = false;
  if (ok && ::rename(tmp.c_str(), path.c_str()) != 0) ok = false;
  if (!ok)
  {
    ::unlink(tmp.c_str());
    return false;
  }
  SyncFolder(FolderOf(path));
  return true;
}
} // namespace os
