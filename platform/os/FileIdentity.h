#pragma once
#include <cstdint>
#include <string>

// Which file a name or an open descriptor stands for, to tell that two are the same file whatever
// the names: links, "..", /dev/stdin, /proc/self/fd/N.
namespace os
{
struct FileIdentity
{
  uint64_t device = 0;
  uint64_t inode = 0;

  bool operator==(const FileIdentity&) const = default;
};

// The file path names, every link followed, as an open would. False when there is none.
bool IdentityOfPath(const std::string& path, FileIdentity& out);
// The file fd is open on (also a pipe). False when fd is not open.
bool IdentityOfFd(int fd, FileIdentity& out);
} // namespace os
