#pragma once
#include <sys/types.h>

#include <cerrno>
#include <cstddef>

// The writes of FileWriter: whole, with room reserved first, and, for the copy into a target once
// it has begun, finished whatever signal comes.
namespace os::writeio
{
// What a signal does to a call: fails it with EINTR, or nothing (the call is made again).
enum class OnSignal
{
  kFail,
  kFinish,
};

template <typename Call>
auto Retried(OnSignal onSignal, Call call)
{
  for (;;)
  {
    const auto r = call();
    if (r >= 0 || errno != EINTR || onSignal == OnSignal::kFail) return r;
  }
}

// Writes all of data at offset, resuming after short writes; with offset < 0 where the open file
// stands (a FIFO, a device, a caller's descriptor, whose offset moves past it).
bool WriteFully(int fd, const char* p, size_t left, off_t offset, OnSignal onSignal = OnSignal::kFail);

// Room for size bytes from start before any byte of fd changes, holes of a sparse file included:
// a full disk fails here with the file as it was. keepSize reserves without growing the file (for
// a descriptor that appends). Where the file system reserves nothing (ext2, some network file
// systems) the free room it reports must hold what the write adds; one that tells no figures
// (ramfs) is written as a plain open would.
bool Reserve(int fd, off_t start, off_t size, bool keepSize = false);

// size bytes of from, from its start, into to at toOffset (or where to stands, for toOffset < 0);
// finishes whatever signal comes.
bool CopyAll(int from, off_t size, int to, off_t toOffset);

// Ends a copy into fd: cut at cutAt (unless it is negative), synced and closed, whatever signal
// comes; fd is closed either way.
bool EndCopy(int fd, off_t cutAt);

// Waits for the file's exclusive lock (flock), so one copy into it runs at a time; a signal ends
// the wait (EINTR). A file system without such locks is copied into unlocked.
bool LockForCopy(int fd);
} // namespace os::writeio
