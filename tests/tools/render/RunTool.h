#pragma once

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

struct ToolOptions
{
  std::string stdinPath; // a file for standard input ("" for none)
  bool stdinPipe = false; // its bytes through a pipe, as a stream of unknown length
  bool terminal = false; // run under a pseudo-terminal
  bool asUser = false;   // when the tests run as root, run as the unprivileged user "nobody"
};

// The exit code of a run as "nobody" that could not become that user.
constexpr int kNoUserExit = 125;

// Runs the render tool with these arguments and waits for it.
ToolResult RunTool(const std::vector<std::string>& args, const ToolOptions& options = {});

// The render tool running in the background, for tests that stop it.
class RunningTool
{
public:
  explicit RunningTool(const std::vector<std::string>& args);
  ~RunningTool();
  RunningTool(const RunningTool&) = delete;
  RunningTool& operator=(const RunningTool&) = delete;

  void Signal(int signal);
  ToolResult Wait();

private:
  int mPid = -1;
  std::string mOutPath, mErrPath;
};
} // namespace rendertest
