/*
 * Identifies a file by its device and inode numbers, taken either from a path (stat follows links)
 * or from an open descriptor; on failure out is left unchanged.
 */
#include "platform/os/FileIdentity.h"

#include <sys/stat.h>

namespace os
{
namespace
{
FileIdentity Of(const struct stat& st) { return {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)}; }
} // namespace

bool IdentityOfPath(const std::string& path, FileIdentity& out)
{
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return false;
  out = Of(st);
  return true;
}

bool IdentityOfFd(int fd, FileIdentity& out)
{
  struct stat st;
  if (::fstat(fd, &st) != 0) return false;
  out = Of(st);
  return true;
}
} // namespace os
