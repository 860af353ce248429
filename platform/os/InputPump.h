#pragma once
#include <atomic>
#include <thread>

namespace os
{
// Copies an input that may stall (a pipe, a terminal) into a pipe of its own from a thread, so a
// reader that retries interrupted reads itself (libsndfile does) still ends once stop is raised:
// the copy stops, and the reader sees the end of its input. Stop signals go to the other threads:
// the copying thread blocks them, so they interrupt what the program itself waits for.
class InputPump
{
public:
  // Takes source over. Valid() is false when no pipe or thread could be made; source is closed.
  InputPump(int source, const std::atomic<bool>& stop);
  ~InputPump(); // ends the copy and waits for it
  InputPump(const InputPump&) = delete;
  InputPump& operator=(const InputPump&) = delete;

  bool Valid() const { return mReadFd >= 0; }
  // The pipe's end to read from; owned by the caller once taken (-1 when taken or not Valid).
  int TakeReadFd();
  // errno of a failed read of the source, once the copy has ended; 0 when it ended at its end.
  int SourceError() const { return mSourceError.load(); }

private:
  void Run();

  int mSource;
  int mReadFd = -1, mWriteFd = -1;
  const std::atomic<bool>& mStop;
  std::atomic<bool> mQuit{false};
  std::atomic<int> mSourceError{0};
  std::thread mThread;
};
} // namespace os
