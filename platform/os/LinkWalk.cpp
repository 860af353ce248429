#include "platform/os/LinkWalk.h"

#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include "platform/os/Files.h"

namespace os
{
namespace
{
// Links followed before giving up, as the kernel does for a path.
constexpr int kMaxLinks = 40;

std::string FolderPrefix(const std::string& path)
{
  const size_t slash = path.rfind(kPathSeparator);
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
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
} // namespace

std::string FolderOf(const std::string& path)
{
  const size_t slash = path.rfind(kPathSeparator);
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
  const size_t slash = path.rfind(kPathSeparator);
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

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
      out = p;
      asIs = true;
      return true;
    }
    if (!ReadLink(p, st, text)) return false;
    p = text[0] == kPathSeparator ? text : FolderPrefix(p) + text;
  }
  errno = ELOOP;
  return false;
}
} // namespace os
