// Child processes for the tests that run the built tool as a user does.
#include "tests/tools/render/RunTool.h"

#include <fcntl.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "tests/platform/os/AsUser.h"

namespace rendertest
{
namespace
{
// The argument vector, made before fork: the child may only make async-signal-safe calls.
// An emulator the build runs its programs under comes first.
std::vector<char*> Argv(const std::vector<std::string>& args)
{
  static std::vector<std::string> command = [] {
    std::vector<std::string> words;
    std::istringstream emulator(OMB_TOOL_EMULATOR);
    for (std::string w; emulator >> w;) words.push_back(w);
    words.push_back(OMB_RENDER_TOOL);
    return words;
  }();
  std::vector<char*> argv;
  for (auto& w : command) argv.push_back(w.data());
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  return argv;
}

[[noreturn]] void Exec(const std::vector<char*>& argv)
{
  ::execvp(argv[0], argv.data());
  std::_Exit(127);
}

void RedirectTo(const std::string& path, int fd, int flags)
{
  const int f = ::open(path.c_str(), flags, 0644); // c_str allocates nothing
  if (f < 0) std::_Exit(126);
  ::dup2(f, fd);
  ::close(f);
}

std::string Slurp(const std::string& path)
{
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

ToolResult Reap(int pid)
{
  ToolResult r;
  int status = 0;
  rusage usage{};
  while (::wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {}
  if (WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) r.signal = WTERMSIG(status);
  r.peakKiB = usage.ru_maxrss;
  return r;
}

std::string TempName(const char* what)
{
  static int counter = 0;
  return (std::filesystem::temp_directory_path() /
          ("omb-render-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + what))
    .string();
}

ToolResult RunOnTerminal(const std::vector<std::string>& args)
{
  const auto argv = Argv(args);
  int master = -1;
  const int pid = ::forkpty(&master, nullptr, nullptr, nullptr);
  if (pid == 0) Exec(argv);
  ToolResult r;
  if (pid < 0) return r;
  std::string seen;
  char buf[4096];
  for (;;)
  {
    const ssize_t n = ::read(master, buf, sizeof(buf));
    if (n > 0) seen.append(buf, static_cast<size_t>(n));
    else if (n < 0 && errno == EINTR) continue;
    else break; // EIO once the child has gone
  }
  ::close(master);
  r = Reap(pid);
  r.out = seen;
  return r;
}
} // namespace

ToolResult RunTool(const std::vector<std::string>& args, const ToolOptions& options)
{
  if (options.terminal) return RunOnTerminal(args);
  const std::string outPath = TempName(".out"), errPath = TempName(".err");
  const std::string inPath = options.stdinPath.empty() ? "/dev/null" : options.stdinPath;
  const auto argv = Argv(args);
  int pipeFds[2] = {-1, -1};
  if (options.stdinPipe && ::pipe(pipeFds) != 0) return {};
  const int pid = ::fork();
  if (pid == 0)
  {
    if (options.stdinPipe)
    {
      ::dup2(pipeFds[0], STDIN_FILENO);
      ::close(pipeFds[0]);
      ::close(pipeFds[1]);
    }
    else
    {
      RedirectTo(inPath, STDIN_FILENO, O_RDONLY);
    }
    RedirectTo(outPath, STDOUT_FILENO, O_WRONLY | O_CREAT | O_TRUNC);
    RedirectTo(errPath, STDERR_FILENO, O_WRONLY | O_CREAT | O_TRUNC);
    // Root writes files whatever their mode: permission checks need an ordinary user.
    if (options.asUser && !asuser::BecomeOrdinaryUser()) std::_Exit(kNoUserExit);
    Exec(argv);
  }
  if (options.stdinPipe)
  {
    ::close(pipeFds[0]);
    const std::string bytes = Slurp(inPath);
    // The child may stop reading early; a broken pipe is not the test's concern.
    std::signal(SIGPIPE, SIG_IGN);
    for (size_t done = 0; done < bytes.size();)
    {
      const ssize_t n = ::write(pipeFds[1], bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    ::close(pipeFds[1]);
  }
  ToolResult r = pid > 0 ? Reap(pid) : ToolResult{};
  r.out = Slurp(outPath);
  r.err = Slurp(errPath);
  std::filesystem::remove(outPath);
  std::filesystem::remove(errPath);
  return r;
}

RunningTool::RunningTool(const std::vector<std::string>& args)
  : mOutPath(TempName(".out")), mErrPath(TempName(".err"))
{
  const auto argv = Argv(args);
  mPid = ::fork();
  if (mPid == 0)
  {
    RedirectTo("/dev/null", STDIN_FILENO, O_RDONLY);
    RedirectTo(mOutPath, STDOUT_FILENO, O_WRONLY | O_CREAT | O_TRUNC);
    RedirectTo(mErrPath, STDERR_FILENO, O_WRONLY | O_CREAT | O_TRUNC);
    Exec(argv);
  }
}

RunningTool::~RunningTool()
{
  if (mPid > 0)
  {
    ::kill(mPid, SIGKILL);
    Reap(mPid);
  }
  std::filesystem::remove(mOutPath);
  std::filesystem::remove(mErrPath);
}

void RunningTool::Signal(int signal)
{
  if (mPid > 0) ::kill(mPid, signal);
}

ToolResult RunningTool::Wait()
{
  ToolResult r = mPid > 0 ? Reap(mPid) : ToolResult{};
  mPid = -1;
  r.out = Slurp(mOutPath);
  r.err = Slurp(mErrPath);
  return r;
}
} // namespace rendertest
