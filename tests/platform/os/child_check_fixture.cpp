/*
 * Each scoped class saves part of the process state (an environment variable, a descriptor, the
 * signal mask or a signal disposition) in its constructor and puts it back in its destructor. The
 * saved signal state sits in file-level globals, so only one ScopedHostSignals and one
 * ScopedAutoReap may live at a time. The mask is per thread, so it must be restored on the thread
 * that blocked it.
 */
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "tests/platform/os/ChildCheck.h"

namespace childcheck
{
namespace
{
struct sigaction gOldUsr2;
struct sigaction gOldChld;
sigset_t gOldMask;

void SetDisposition(int sig, void (*handler)(int), struct sigaction* old)
{
  struct sigaction sa = {};
  sa.sa_handler = handler;
  ::sigemptyset(&sa.sa_mask);
  ::sigaction(sig, &sa, old);
}
} // namespace

// waitpid with WNOHANG gives 0 while a child still runs and a pid once it reaps one, so only -1
// with ECHILD means no child exists.
bool NoChildLeft() { return ::waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD; }

ScopedEnv::ScopedEnv(const char* name, const char* value) : mName(name)
{
  // The old value is read before the change, so the destructor can restore it or unset a name that
  // was absent.
  if (const char* old = std::getenv(name)) mOld = old;
  if (value)
    ::setenv(name, value, 1);
  else
    ::unsetenv(name);
}

ScopedEnv::~ScopedEnv()
{
  if (mOld)
    ::setenv(mName.c_str(), mOld->c_str(), 1);
  else
    ::unsetenv(mName.c_str());
}

ScopedInheritableFd::ScopedInheritableFd() : mFd(::open("/dev/null", O_RDONLY)) {}
ScopedInheritableFd::~ScopedInheritableFd()
{
  if (mFd >= 0) ::close(mFd);
}

ScopedHostSignals::ScopedHostSignals()
{
  sigset_t block;
  ::sigemptyset(&block);
  ::sigaddset(&block, SIGUSR1);
  ::pthread_sigmask(SIG_BLOCK, &block, &gOldMask);
  SetDisposition(SIGUSR2, SIG_IGN, &gOldUsr2);
}

ScopedHostSignals::~ScopedHostSignals()
{
  ::sigaction(SIGUSR2, &gOldUsr2, nullptr);
  ::pthread_sigmask(SIG_SETMASK, &gOldMask, nullptr);
}

ScopedAutoReap::ScopedAutoReap() { SetDisposition(SIGCHLD, SIG_IGN, &gOldChld); }
ScopedAutoReap::~ScopedAutoReap() { ::sigaction(SIGCHLD, &gOldChld, nullptr); }
} // namespace childcheck
