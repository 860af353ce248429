#pragma once
#include <string>

// Where a name leads for a write: the links of its last component followed as an open follows
// them, stopping at a name of an open descriptor.
namespace os
{
// The folder part of path ("." for a bare name, "/" at the root).
std::string FolderOf(const std::string& path);
// The last component of path.
std::string NameOf(const std::string& path);

// The path that a write to path lands on: every link in the last component followed (folders on
// the way are the kernel's business). A missing file ends the walk: a plain open creates it there.
// asIs: path leads through /proc to an open descriptor (/dev/stdout, /dev/fd/N, /proc/self/fd/N),
// and out names that descriptor's entry: the file it holds is written into, as a plain open of
// the name does, whatever its link text says. False with errno for a loop or an unreadable link.
bool FollowLinks(const std::string& path, std::string& out, bool& asIs);
} // namespace os
