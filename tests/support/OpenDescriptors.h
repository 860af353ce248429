#pragma once

#include <dirent.h>

namespace testsupport
{
// The number of entries in /proc/self/fd: open descriptors of the process, for leak checks.
inline int OpenDescriptors()
{
  int n = 0;
  if (DIR* d = opendir("/proc/self/fd"))
  {
    while (readdir(d)) ++n;
    closedir(d);
  }
  return n;
}
} // namespace testsupport
