#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace rendertest
{
// What a run of the built render tool left behind.
struct ToolResult
{
  int exitCode = -1; // -1 when a signal ended it
  int signal = 0;
  std::string out, err; // on a terminal, everything is in `out`
  long peakKiB = 0;     // the child's peak resident memory
};

// One descriptor set for the tool as a shell's redirection sets it.
struct Redirection
{
  int fd = -1;
  std::string path;    // opened for reading and writing (`5<>file`, `>file` for 1); "" closes fd (`3>&-`)
  bool append = false; // opened for appending instead (`5>>file`, `>>file` for 1)
  // When not -1, fd becomes a copy of this descriptor, path unused: one set by an earlier entry
  // (`2>&1`), or one of the test's own, whose open file the test then shares (`{ render; ...; } >f`).
  int from = -1;
};

struct ToolOptions
{
  std::string stdinPath; // a file for standard input ("" for none)
  bool stdinPipe = false; // its bytes through a pipe, as a stream of unknown length
  int stdinFd = -1;       // else this descriptor (a pipe a producer feeds), when not -1
  bool terminal = false;  // run under a pseudo-terminal
  bool asUser = false;    // when the tests run as root, run as the unprivileged user "nobody"
  std::vector<gid_t> groups; // the groups "nobody" is a member of then, beside its own
  pid_t processGroup = 0; // join this process group (a producer's), when not 0
  rlim_t fileSizeLimit = 0; // RLIMIT_FSIZE in bytes, when not 0
  // Descriptors set last and in order, as a shell's redirections are.
  std::vector<Redirection> descriptors;
  std::vector<std::string> environment; // "NAME=value" entries added to the tool's
};

// The exit code of a child that could not take its options (become "nobody", set its limit).
constexpr int kNoUserExit = 125;

// Once the running tool holds a file open for writing that is larger than `bytes`: the render
// has taken samples, whether into a temporary file (nameless or not) or into OUT itself. False
// when that did not happen within seconds.
bool WritesMoreThan(pid_t pid, uintmax_t bytes);

// Runs the render tool with these arguments and waits for it.
ToolResult RunTool(const std::vector<std::string>& args, const ToolOptions& options = {});

// The render tool running in the background, for tests that stop it. Options as for RunTool
// (terminal and stdinPipe aside); standard input is /dev/null unless stdinPath or stdinFd says.
class RunningTool
{
public:
  explicit RunningTool(const std::vector<std::string>& args, const ToolOptions& options = {});
  ~RunningTool();
  RunningTool(const RunningTool&) = delete;
  RunningTool& operator=(const RunningTool&) = delete;

  pid_t Pid() const { return mPid; }
  void Signal(int signal);
  // Waits at most `seconds`; a tool still running then is killed, and the result says so
  // (signal SIGKILL).
  ToolResult Wait(int seconds = 120);
  // True once the tool's error output holds text; false after `seconds` without.
  bool Says(const std::string& text, int seconds) const;

private:
  pid_t mPid = -1;
  std::string mOutPath, mErrPath;
};
} // namespace rendertest
