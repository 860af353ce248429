#include "platform/os/Descriptors.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "platform/os/LinkWalk.h"

namespace os
{
namespace
{
// A whole number of decimal digits only, written as the kernel names descriptors (no leading
// zero), or -1.
int Number(const std::string& text)
{
  if (text.empty() || text.size() > 9 || (text.size() > 1 && text[0] == '0') ||
      !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return -1;
  return std::atoi(text.c_str());
}
} // namespace

std::vector<int> OpenDescriptors()
{
  std::vector<int> fds;
  DIR* dir = ::opendir("/proc/self/fd");
  if (!dir)
  {
    // Without /proc: asked one by one, up to the process's limit.
    const long most = std::min(::sysconf(_SC_OPEN_MAX), 65536L);
    for (int fd = 0; fd < most; ++fd)
      if (::fcntl(fd, F_GETFD) >= 0) fds.push_back(fd);
    return fds;
  }
  const int own = ::dirfd(dir);
  while (const dirent* e = ::readdir(dir))
  {
    const int fd = Number(e->d_name);
    if (fd >= 0 && fd != own) fds.push_back(fd);
  }
  ::closedir(dir);
  std::sort(fds.begin(), fds.end());
  return fds;
}

bool FillClosedStandardDescriptors()
{
  for (int fd = 0; fd <= 2; ++fd)
  {
    if (::fcntl(fd, F_GETFD) >= 0) continue;
    // The lowest free number is this one.
    const int null = ::open("/dev/null", O_RDWR | O_NOCTTY);
    if (null != fd)
    {
      if (null >= 0) ::close(null);
      return false;
    }
  }
  return true;
}

int DescriptorNamedBy(const std::string& path)
{
  std::string entry;
  bool asIs = false;
  if (!FollowLinks(path, entry, asIs)) return -1;
  // The entry's folder is this process's descriptor folder, however it was reached: /dev/fd,
  // /proc/self/fd, /proc/thread-self/fd. A missing entry names a descriptor that is not open.
  char real[PATH_MAX];
  if (!::realpath(FolderOf(entry).c_str(), real)) return -1;
  const std::string folder = real;
  const std::string own = "/proc/" + std::to_string(::getpid()) + "/";
  if (folder.rfind(own, 0) != 0) return -1;
  const std::string rest = folder.substr(own.size());
  const bool fdFolder =
    rest == "fd" || (rest.rfind("task/", 0) == 0 && rest.size() > 8 && rest.compare(rest.size() - 3, 3, "/fd") == 0);
  return fdFolder ? Number(NameOf(entry)) : -1;
}
} // namespace os
