#include "platform/os/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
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
    if (e->d_type == DT_UNKNOWN || e->d_type == DT_LNK)
    {
      // Some file systems do not say; a link counts when it leads to a regular file.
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
  // Not blocking: a FIFO in the file's place would otherwise hold the caller until a writer came.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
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

} // namespace os
