#pragma once
#include <sys/types.h>

#include <cerrno>
#include <cstddef>
#include <functional>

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
// systems) the free room it reports must hold the blocks the write adds (a hole it skips takes
// none); one that tells no figures (ramfs) is written as a plain open would.
bool Reserve(int fd, off_t start, off_t size, bool keepSize = false);

// size bytes of from, from its start, into to at toOffset (or where to stands, for toOffset < 0);
// finishes whatever signal comes.
bool CopyAll(int from, off_t size, int to, off_t toOffset);

// Ends a copy into fd: cut at cutAt where the file is longer (never when cutAt is negative),
// synced and closed, whatever signal comes; fd is closed either way.
bool EndCopy(int fd, off_t cutAt);

// Waits for the write lock of fd's own open file (a record lock of the open file, which a flock
// held around the command does not hold), so one copy into the file runs at a time; closing fd
// releases it. Only another such lock is waited for: a process's record lock on the file (the
// caller's lockf) lets the copy go ahead unlocked. A wait that lasts calls tellWait once; a signal
// ends the wait (EINTR). A file system without such locks is copied into unlocked. fd must be the
// writer's own open file, never one a caller shares.
bool LockForCopy(int fd, const std::function<void()>& tellWait);
} // namespace os::writeio
