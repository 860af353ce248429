#pragma once
#include <atomic>
#include <cstdint>
#include <string>

// Checked I/O on an open descriptor, for a library that writes through callbacks of ours
// (libsndfile's virtual I/O): every short write and error is seen, so nothing is lost unseen in
// a library that reports success after its last write failed.
namespace os
{
class FdIo
{
public:
  // fd stays the caller's. Once stop is raised nothing more is tried; an interrupted call is not
  // retried either, so a caller that catches signals ends promptly.
  explicit FdIo(int fd, const std::atomic<bool>* stop = nullptr);

  // False for a pipe, FIFO, socket or terminal: what was written cannot be gone back to. The
  // position of such a stream is the count of bytes written so far.
  bool Seekable() const { return mSeekable; }

  // All n bytes at the current position, resuming after short writes. The count written: less
  // than n after a failure, which Error() keeps.
  int64_t Write(const void* data, int64_t n);
  // whence is SEEK_SET, SEEK_CUR or SEEK_END. The new position, or -1: a stream only "moves" to
  // where it already is, and its refusal is not an error of the write.
  int64_t Seek(int64_t offset, int whence);
  int64_t Tell();
  // The file's length; a stream's is its position.
  int64_t Length();

  // errno of the first failure, 0 while there was none.
  int Error() const { return mError; }

private:
  bool Fail(int error);

  int mFd;
  const std::atomic<bool>* mStop;
  bool mSeekable;
  int64_t mStreamPos = 0;
  int mError = 0;
};

// A descriptor of path opened for reading (not blocking on anything but a FIFO's writer), or -1
// with errno. The caller owns it.
int OpenForReading(const std::string& path);
// A new descriptor of the same open file as fd, or -1 with errno. The caller owns it.
int DuplicateFd(int fd);
void CloseFd(int fd);
// True for a pipe, FIFO, socket or terminal: a descriptor whose reads may wait for a writer.
bool IsStream(int fd);
} // namespace os
