#include "platform/os/InputPump.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace os
{
namespace
{
// How often a stalled source looks at the stop flag.
constexpr int kPollMs = 100;
} // namespace

InputPump::InputPump(int source, const std::atomic<bool>& stop) : mSource(source), mStop(stop)
{
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0)
  {
    ::close(mSource);
    mSource = -1;
    return;
  }
  mReadFd = fds[0];
  mWriteFd = fds[1];
  // The thread starts with every signal blocked; this thread's mask comes back at once.
  sigset_t all, old;
  sigfillset(&all);
  ::pthread_sigmask(SIG_SETMASK, &all, &old);
  try
  {
    mThread = std::thread([this] { Run(); });
  }
  catch (...)
  {
    ::close(mReadFd);
    ::close(mWriteFd);
    ::close(mSource);
    mReadFd = mWriteFd = mSource = -1;
  }
  ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

InputPump::~InputPump()
{
  mQuit = true;
  // A copy blocked on a full pipe ends with EPIPE once the reading end is gone.
  if (mReadFd >= 0) ::close(mReadFd);
  mReadFd = -1;
  if (mThread.joinable()) mThread.join();
}

int InputPump::TakeReadFd()
{
  const int fd = mReadFd;
  mReadFd = -1;
  return fd;
}

void InputPump::Run()
{
  char buffer[65536];
  bool more = true;
  while (more && !mStop.load() && !mQuit.load())
  {
    pollfd p{mSource, POLLIN, 0};
    const int ready = ::poll(&p, 1, kPollMs);
    if (ready == 0 || (ready < 0 && errno == EINTR)) continue;
    const ssize_t n = ready < 0 ? -1 : ::read(mSource, buffer, sizeof(buffer));
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n < 0) mSourceError = errno;
    more = n > 0;
    for (ssize_t done = 0; more && done < n;)
    {
      const ssize_t w = ::write(mWriteFd, buffer + done, static_cast<size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      // The reader went away: nothing more to copy.
      more = w > 0;
      done += more ? w : 0;
    }
  }
  ::close(mWriteFd);
  ::close(mSource);
}
} // namespace os
