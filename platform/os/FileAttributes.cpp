#include "platform/os/FileAttributes.h"

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <string_view>
#include <vector>

namespace os
{
namespace
{
// The names of fd's extended attributes; empty where the file system keeps none.
bool ListNames(int fd, std::vector<std::string>& names)
{
  names.clear();
  std::string buf;
  for (;;)
  {
    const ssize_t size = ::flistxattr(fd, nullptr, 0);
    if (size < 0) return errno == ENOTSUP;
    buf.resize(static_cast<size_t>(size));
    const ssize_t n = size == 0 ? 0 : ::flistxattr(fd, buf.data(), buf.size());
    if (n < 0 && errno == ERANGE) continue; // grew in between
    if (n < 0) return false;
    buf.resize(static_cast<size_t>(n));
    break;
  }
  for (size_t start = 0; start < buf.size();)
  {
    const size_t end = buf.find('\0', start);
    const size_t stop = end == std::string::npos ? buf.size() : end;
    if (stop > start) names.emplace_back(buf, start, stop - start);
    start = stop + 1;
  }
  return true;
}

bool GetValue(int fd, const std::string& name, std::string& value)
{
  for (;;)
  {
    const ssize_t size = ::fgetxattr(fd, name.c_str(), nullptr, 0);
    if (size < 0) return false;
    value.resize(static_cast<size_t>(size));
    const ssize_t n = size == 0 ? 0 : ::fgetxattr(fd, name.c_str(), value.data(), value.size());
    if (n < 0 && errno == ERANGE) continue;
    if (n < 0) return false;
    value.resize(static_cast<size_t>(n));
    return true;
  }
}

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// User attributes and ACLs are what users and their programs put on a file: losing one is a
// change of the file. Security labels and trusted attributes are the system's to give.
bool MustCarry(const std::string& name) { return StartsWith(name, "user.") || StartsWith(name, "system."); }

bool CarryExtendedAttributes(int from, int to)
{
  std::vector<std::string> fromNames, toNames;
  if (!ListNames(from, fromNames) || !ListNames(to, toNames)) return false;
  std::string value;
  for (const std::string& name : fromNames)
  {
    if (GetValue(from, name, value) && ::fsetxattr(to, name.c_str(), value.data(), value.size(), 0) == 0)
      continue;
    if (MustCarry(name)) return false;
  }
  for (const std::string& name : toNames)
  {
    if (!MustCarry(name) || std::find(fromNames.begin(), fromNames.end(), name) != fromNames.end()) continue;
    if (::fremovexattr(to, name.c_str()) != 0 && errno != ENODATA) return false;
  }
  return true;
}
} // namespace

bool CarryAttributes(int from, int to)
{
  struct stat old, now;
  if (::fstat(from, &old) != 0 || ::fstat(to, &now) != 0) return false;
  // Owner first: a change of owner clears set-id bits and file capabilities.
  if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid) && ::fchown(to, old.st_uid, old.st_gid) != 0)
    return false;
  if (!CarryExtendedAttributes(from, to)) return false;
  // Mode last: setting an ACL rewrites the group bits and may clear the set-group-id bit.
  return ::fchmod(to, old.st_mode & 07777) == 0;
}

bool CarryAccess(int from, int to)
{
  static const std::string kAcl = "system.posix_acl_access";
  struct stat st, own;
  if (::fstat(from, &st) != 0 || ::fstat(to, &own) != 0) return false;
  // What a folder's default ACL gave the new file goes first; until then its mode keeps it its
  // owner's alone.
  if (::fremovexattr(to, kAcl.c_str()) != 0 && errno != ENODATA && errno != ENOTSUP) return false;
  // The group bits are from's group's: where the file cannot have that group, they and the other
  // bits stay clear.
  mode_t keep = 0777;
  if (own.st_gid != st.st_gid && ::fchown(to, static_cast<uid_t>(-1), st.st_gid) != 0) keep = 0700;
  std::string acl;
  if (GetValue(from, kAcl, acl))
  {
    if (::fsetxattr(to, kAcl.c_str(), acl.data(), acl.size(), 0) != 0) return false;
  }
  else if (errno != ENODATA && errno != ENOTSUP)
    return false;
  // Mode last, as an ACL rewrites the group bits: its mask then follows keep too.
  return ::fchmod(to, st.st_mode & keep) == 0;
}
} // namespace os
