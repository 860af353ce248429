// Child processes for the tests that run the built tool as a user does.
#include "tests/tools/render/RunTool.h"

#include <fcntl.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include "tests/platform/os/AsUser.h"
#include "tools/render/Renderer.h"

namespace rendertest
{
namespace
{
// What a run as "nobody" executes: copies of the tool and of the library it loads, in a folder
// that user may enter. The build folder may lie where only root enters (a clone in /root or in a
// 0700 temporary folder), and an emulator started as that user must open the tool itself.
class UserCopy
{
public:
  static const UserCopy& Get()
  {
    static const UserCopy copy;
    return copy;
  }
  ~UserCopy()
  {
    std::error_code ec;
    std::filesystem::remove_all(mBase, ec);
  }
  std::string tool, home;
  // The sanitizers' options of this process ("ASAN_OPTIONS=..."), with a suppressions file the
  // user may read in place of one in the source tree.
  std::vector<std::string> sanitizerOptions;

private:
  UserCopy()
  {
    namespace fs = std::filesystem;
    mBase = fs::temp_directory_path() / ("omb-render-user-" + std::to_string(::getpid()));
    const fs::path library = fs::path(mBase) / OMB_VST2_INSTALL_DIR / "Ombrelnogpu-vst2.so";
    std::error_code ec;
    fs::create_directories(fs::path(mBase) / "bin", ec);
    fs::create_directories(library.parent_path(), ec);
    fs::create_directories(fs::path(mBase) / "home", ec);
    fs::copy_file(OMB_RENDER_TOOL, fs::path(mBase) / "bin/render", fs::copy_options::overwrite_existing, ec);
    // The tool finds the library installed beside it (bin/../lib/vst) before the build's.
    fs::copy_file(render::PluginLibraryPath(), library, fs::copy_options::overwrite_existing, ec);
    // Whatever the umask: the user enters the folders and runs and loads the copies.
    for (fs::path p = library; p != mBase.parent_path(); p = p.parent_path()) fs::permissions(p, fs::perms(0755), ec);
    fs::permissions(fs::path(mBase) / "bin", fs::perms(0755), ec);
    fs::permissions(fs::path(mBase) / "bin/render", fs::perms(0755), ec);
    // The data folder the user's plug-in sees: its own, empty.
    asuser::GiveToUser(fs::path(mBase) / "home");
    tool = (fs::path(mBase) / "bin/render").string();
    home = (fs::path(mBase) / "home").string();
    CopySuppressions();
  }

  // A sanitizer that cannot read its suppressions file aborts the run, and the source tree may
  // lie where the user does not enter.
  void CopySuppressions()
  {
    namespace fs = std::filesystem;
    const std::string key = "suppressions=";
    for (char** e = environ; *e; ++e)
    {
      std::string entry = *e;
      const auto eq = entry.find('=');
      if (eq == std::string::npos || eq < 11 || entry.compare(eq - 11, 11, "SAN_OPTIONS") != 0) continue;
      auto at = entry.find(key, eq);
      if (at == std::string::npos) continue;
      at += key.size();
      const auto end = entry.find(':', at);
      const std::string file = entry.substr(at, end == std::string::npos ? std::string::npos : end - at);
      const fs::path copy = fs::path(mBase) / (entry.substr(0, eq) + ".supp");
      std::error_code ec;
      fs::copy_file(file, copy, fs::copy_options::overwrite_existing, ec);
      fs::permissions(copy, fs::perms(0644), ec);
      entry.replace(at, file.size(), copy.string());
      sanitizerOptions.push_back(entry);
    }
  }
  std::filesystem::path mBase;
};

// The argument vector, made before fork: the child may only make async-signal-safe calls.
// An emulator the build runs its programs under comes first.
std::vector<char*> Argv(const std::vector<std::string>& args, bool asUser)
{
  static std::vector<std::string> emulator = [] {
    std::vector<std::string> words;
    std::istringstream line(OMB_TOOL_EMULATOR);
    for (std::string w; line >> w;) words.push_back(w);
    return words;
  }();
  static std::string tool = OMB_RENDER_TOOL;
  std::vector<char*> argv;
  for (auto& w : emulator) argv.push_back(w.data());
  argv.push_back(asUser ? const_cast<char*>(UserCopy::Get().tool.c_str()) : tool.data());
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  return argv;
}

// The environment, with the user's own data folder for a run as "nobody".
struct Environment
{
  explicit Environment(const ToolOptions& options)
  {
    const auto replaced = [](const char* entry) {
      if (std::strncmp(entry, "XDG_DATA_HOME=", 14) == 0) return true;
      for (const auto& option : UserCopy::Get().sanitizerOptions)
        if (std::strncmp(entry, option.c_str(), option.find('=') + 1) == 0) return true;
      return false;
    };
    for (char** e = environ; *e; ++e)
      if (!options.asUser || !replaced(*e)) strings.emplace_back(*e);
    if (options.asUser)
    {
      strings.push_back("XDG_DATA_HOME=" + UserCopy::Get().home);
      for (const auto& option : UserCopy::Get().sanitizerOptions) strings.push_back(option);
    }
    // A row's own entries replace any of the same name.
    for (const auto& entry : options.environment)
    {
      const std::string name = entry.substr(0, entry.find('=') + 1);
      std::erase_if(strings, [&name](const std::string& s) { return s.rfind(name, 0) == 0; });
      strings.push_back(entry);
    }
    for (auto& s : strings) pointers.push_back(s.data());
    pointers.push_back(nullptr);
  }
  std::vector<std::string> strings;
  std::vector<char*> pointers;
};

[[noreturn]] void Exec(const std::vector<char*>& argv, const Environment& env)
{
  ::execvpe(argv[0], argv.data(), env.pointers.data());
  std::_Exit(127);
}

// In the child, after its standard descriptors are set: the group, the limit and the user the
// options ask for.
void TakeOptions(const ToolOptions& options)
{
  for (const Redirection& r : options.descriptors)
  {
    if (r.from >= 0)
    {
      if (r.from != r.fd && ::dup2(r.from, r.fd) != r.fd) std::_Exit(kNoUserExit);
      continue;
    }
    if (r.path.empty())
    {
      ::close(r.fd);
      continue;
    }
    const int f = ::open(r.path.c_str(), r.append ? O_WRONLY | O_APPEND | O_CREAT : O_RDWR | O_CREAT, 0644);
    if (f < 0) std::_Exit(kNoUserExit);
    if (f != r.fd)
    {
      ::dup2(f, r.fd);
      ::close(f);
    }
  }
  if (options.processGroup != 0) ::setpgid(0, options.processGroup);
  if (options.fileSizeLimit > 0)
  {
    const rlimit limit{options.fileSizeLimit, options.fileSizeLimit};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) std::_Exit(kNoUserExit);
  }
  // Root writes files whatever their mode: permission checks need an ordinary user.
  if (options.asUser && !asuser::BecomeOrdinaryUser(options.groups)) std::_Exit(kNoUserExit);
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
  const auto argv = Argv(args, false);
  const Environment env{ToolOptions{}};
  int master = -1;
  const int pid = ::forkpty(&master, nullptr, nullptr, nullptr);
  if (pid == 0) Exec(argv, env);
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
  const auto argv = Argv(args, options.asUser);
  const Environment env(options);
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
    else if (options.stdinFd >= 0)
    {
      ::dup2(options.stdinFd, STDIN_FILENO);
    }
    else
    {
      RedirectTo(inPath, STDIN_FILENO, O_RDONLY);
    }
    RedirectTo(outPath, STDOUT_FILENO, O_WRONLY | O_CREAT | O_TRUNC);
    RedirectTo(errPath, STDERR_FILENO, O_WRONLY | O_CREAT | O_TRUNC);
    TakeOptions(options);
    Exec(argv, env);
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

RunningTool::RunningTool(const std::vector<std::string>& args, const ToolOptions& options)
  : mOutPath(TempName(".out")), mErrPath(TempName(".err"))
{
  const auto argv = Argv(args, options.asUser);
  const Environment env(options);
  mPid = ::fork();
  if (mPid == 0)
  {
    if (options.stdinFd >= 0) ::dup2(options.stdinFd, STDIN_FILENO);
    else RedirectTo(options.stdinPath.empty() ? "/dev/null" : options.stdinPath, STDIN_FILENO, O_RDONLY);
    RedirectTo(mOutPath, STDOUT_FILENO, O_WRONLY | O_CREAT | O_TRUNC);
    RedirectTo(mErrPath, STDERR_FILENO, O_WRONLY | O_CREAT | O_TRUNC);
    TakeOptions(options);
    Exec(argv, env);
  }
  // Also here, so a signal to the group right after this reaches the tool.
  if (mPid > 0 && options.processGroup != 0) ::setpgid(mPid, options.processGroup);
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

bool RunningTool::Says(const std::string& text, int seconds) const
{
  for (int i = 0; i < seconds * 100; ++i)
  {
    if (Slurp(mErrPath).find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

ToolResult RunningTool::Wait(int seconds)
{
  ToolResult r;
  if (mPid > 0)
  {
    // A tool that hangs is ended, so the test fails instead of hanging.
    bool ended = false;
    for (int i = 0; i < seconds * 100 && !ended; ++i)
    {
      siginfo_t info{};
      ended = ::waitid(P_PID, static_cast<id_t>(mPid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid != 0;
      if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!ended) ::kill(mPid, SIGKILL);
    r = Reap(mPid);
  }
  mPid = -1;
  r.out = Slurp(mOutPath);
  r.err = Slurp(mErrPath);
  return r;
}

// Once the running tool holds a file open for writing that is larger than `bytes`: the render
// has taken samples, whether into a temporary file (nameless or not) or into OUT itself.
bool WritesMoreThan(pid_t pid, uintmax_t bytes)
{
  const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
  for (int i = 0; i < 30000; ++i, std::this_thread::sleep_for(std::chrono::milliseconds(1)))
  {
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(fds, ec))
    {
      struct stat st{};
      if (::stat(e.path().c_str(), &st) != 0 || !S_ISREG(st.st_mode) || static_cast<uintmax_t>(st.st_size) <= bytes)
        continue;
      std::ifstream info("/proc/" + std::to_string(pid) + "/fdinfo/" + e.path().filename().string());
      std::string key;
      unsigned long flags = 0;
      while (info >> key && key != "flags:") {}
      if (info >> std::oct >> flags && (flags & O_ACCMODE) != O_RDONLY) return true;
    }
  }
  return false;
}
} // namespace rendertest
