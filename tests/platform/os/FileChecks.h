#pragma once
#include <sys/stat.h>
#include <sys/xattr.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

// What a test looks at after a file was written: the folder's names, the file's inode and mode,
// and the extended attributes that belong to its users.
namespace filechecks
{
inline std::vector<std::string> Entries(const std::string& folder)
{
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(folder, ec)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

inline struct stat StatOf(const std::string& path)
{
  struct stat st{};
  ::lstat(path.c_str(), &st);
  return st;
}

// The user attributes and the ACLs (names, values) of path, in name order.
inline std::map<std::string, std::string> Xattrs(const std::string& path)
{
  std::map<std::string, std::string> out;
  std::string names(4096, '\0');
  const ssize_t n = ::llistxattr(path.c_str(), names.data(), names.size());
  for (size_t at = 0; n > 0 && at < static_cast<size_t>(n); at = names.find('\0', at) + 1)
  {
    const std::string name = names.c_str() + at;
    if (name.rfind("user.", 0) != 0 && name.rfind("system.", 0) != 0) continue;
    std::string value(65536, '\0');
    const ssize_t len = ::lgetxattr(path.c_str(), name.c_str(), value.data(), value.size());
    value.resize(len < 0 ? 0 : static_cast<size_t>(len));
    out[name] = len < 0 ? "<unreadable>" : value;
  }
  return out;
}
} // namespace filechecks
