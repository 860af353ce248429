#include "platform/os/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <type_traits>

extern char** environ;

namespace os
{
static_assert(std::is_same_v<pid_t, int>);

namespace
{
bool IsExecutableFile(const std::string& path)
{
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// posix_spawn's attribute and file-action objects, released on every path out.
struct SpawnSetup
{
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attr;
  bool actionsReady = false;
  bool attrReady = false;

  ~SpawnSetup()
  {
    if (actionsReady) ::posix_spawn_file_actions_destroy(&actions);
    if (attrReady) ::posix_spawnattr_destroy(&attr);
  }

  bool Init(int stdoutFd)
  {
    actionsReady = ::posix_spawn_file_actions_init(&actions) == 0;
    attrReady = ::posix_spawnattr_init(&attr) == 0;
    if (!actionsReady || !attrReady) return false;
    // Standard output first: the pipe's end may itself sit on descriptor 0 or 2 when the host
    // closed those.
    const int out = stdoutFd >= 0
                        ? ::posix_spawn_file_actions_adddup2(&actions, stdoutFd, STDOUT_FILENO)
                        : ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    if (out != 0) return false;
    if (::posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0) != 0) return false;
    if (::posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0) != 0) return false;
    // The host's descriptors (audio devices, sockets, its own pipes) stay out of the child.
    if (::posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1) != 0) return false;

    // The host may block or ignore signals on its threads; the child starts clean.
    sigset_t none;
    sigset_t all;
    ::sigemptyset(&none);
    ::sigfillset(&all);
    return ::posix_spawnattr_setsigmask(&attr, &none) == 0 && ::posix_spawnattr_setsigdefault(&attr, &all) == 0 &&
           ::posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF) == 0;
  }
};
} // namespace

std::string FindExecutable(std::string_view name, std::string_view searchPath)
{
  if (name.empty() || name.find('/') != std::string_view::npos) return {};
  size_t start = 0;
  while (start <= searchPath.size())
  {
    size_t end = searchPath.find(':', start);
    if (end == std::string_view::npos) end = searchPath.size();
    const std::string_view entry = searchPath.substr(start, end - start);
    if (!entry.empty() && entry.front() == '/')
    {
      std::string candidate(entry);
      if (candidate.back() != '/') candidate += '/';
      candidate += name;
      if (IsExecutableFile(candidate)) return candidate;
    }
    start = end + 1;
  }
  return {};
}

std::string ProcessSearchPath()
{
  const char* path = std::getenv("PATH");
  return path ? path : "/usr/bin:/bin";
}

std::string FindExecutableOnPath(std::string_view name) { return FindExecutable(name, ProcessSearchPath()); }

ChildProcess::~ChildProcess()
{
  if (mPid > 0)
  {
    int status = 0;
    ::waitpid(mPid, &status, WNOHANG);
  }
  CloseOutput();
}

bool ChildProcess::Start(const std::string& program, const std::vector<std::string>& args, ChildOutput output)
{
  if (Running() || program.empty() || program.front() != '/' || args.empty()) return false;
  CloseOutput();
  mOutput.clear();
  mEnd = ChildEnd::kNotEnded;

  int fds[2] = {-1, -1};
  if (output == ChildOutput::kCapture)
  {
    if (::pipe2(fds, O_CLOEXEC) != 0) return false;
    // Only our end waits for nothing: the child's end stays blocking, as programs expect.
    const int flags = ::fcntl(fds[0], F_GETFL);
    if (flags < 0 || ::fcntl(fds[0], F_SETFL, flags | O_NONBLOCK) != 0)
    {
      ::close(fds[0]);
      ::close(fds[1]);
      return false;
    }
  }

  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  pid_t pid = -1;
  int error = EINVAL;
  {
    SpawnSetup setup;
    if (setup.Init(fds[1]))
      error = ::posix_spawn(&pid, program.c_str(), &setup.actions, &setup.attr, argv.data(), environ);
  }
  if (fds[1] >= 0) ::close(fds[1]);
  if (error != 0)
  {
    if (fds[0] >= 0) ::close(fds[0]);
    return false;
  }
  mPid = pid;
  mOutputFd = fds[0];
  return true;
}

void ChildProcess::Drain()
{
  char buf[16384];
  // Bounded per call: a child that writes without pause must not hold the UI thread here.
  for (int reads = 0; reads < 16 && mOutputFd >= 0; ++reads)
  {
    const ssize_t n = ::read(mOutputFd, buf, sizeof(buf));
    if (n > 0)
    {
      const size_t keep = std::min(static_cast<size_t>(n), kMaxChildOutput - mOutput.size());
      mOutput.append(buf, keep);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
    CloseOutput(); // end of output, or an error that will not go away
  }
}

void ChildProcess::CloseOutput()
{
  if (mOutputFd >= 0) ::close(mOutputFd);
  mOutputFd = -1;
}

void ChildProcess::Ended(bool statusKnown, int status)
{
  mPid = -1;
  if (!statusKnown)
    mEnd = ChildEnd::kStatusLost;
  else
    mEnd = WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ChildEnd::kExitedZero : ChildEnd::kFailed;
  // What the child wrote before it ended is in the pipe now; a grandchild holding the pipe open
  // must not keep us waiting.
  Drain();
  CloseOutput();
}

bool ChildProcess::Poll()
{
  if (mPid <= 0) return true;
  Drain();
  int status = 0;
  const pid_t r = ::waitpid(mPid, &status, WNOHANG);
  if (r == 0 || (r < 0 && errno == EINTR)) return false;
  // ECHILD: the host reaps children itself (or ignores SIGCHLD); ours is gone all the same.
  Ended(r == mPid, status);
  return true;
}

void ChildProcess::Terminate()
{
  if (mPid <= 0) return;
  int status = 0;
  pid_t r = ::waitpid(mPid, &status, WNOHANG);
  // Signal only a child not yet reaped, so the id cannot belong to another process by now.
  if (r == 0)
  {
    ::kill(mPid, SIGTERM);
    // Dialog tools end at SIGTERM at once; one that does not is killed.
    for (int i = 0; i < 20 && r == 0; ++i)
    {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      r = ::waitpid(mPid, &status, WNOHANG);
    }
    if (r == 0)
    {
      ::kill(mPid, SIGKILL);
      do
        r = ::waitpid(mPid, &status, 0);
      while (r < 0 && errno == EINTR);
    }
  }
  Ended(r == mPid, status);
}
} // namespace os
