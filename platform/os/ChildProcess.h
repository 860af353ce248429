#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Helper programs started beside the host (dialog tools, the URL opener). They run as separate
// processes so that no toolkit enters the host's process and a crash cannot take the host down.
namespace os
{
// The most standard output a child's reader keeps; the rest is read and dropped so the child
// never blocks on a full pipe.
constexpr size_t kMaxChildOutput = 64 * 1024;

// The absolute path of the executable regular file called name in the first entry of searchPath
// (a PATH value) that holds one. Relative and empty entries are skipped: the host's working
// folder must not decide what runs. "" when none, or when name is empty or holds a '/'. Any
// thread.
std::string FindExecutable(std::string_view name, std::string_view searchPath);

// The process's PATH, "/usr/bin:/bin" when it is not set. Any thread.
std::string ProcessSearchPath();

// FindExecutable over ProcessSearchPath(). Any thread.
std::string FindExecutableOnPath(std::string_view name);

// How a child ended, as far as this process can tell.
enum class ChildEnd
{
  kNotEnded,    // running, or never started
  kExitedZero,  // exit status 0
  kFailed,      // another exit status, or a signal
  kStatusLost,  // reaped by someone else (the host reaps children or ignores SIGCHLD)
};

enum class ChildOutput
{
  kDiscard, // standard output to /dev/null
  kCapture, // standard output into a pipe this object reads
};

// One child started with posix_spawn and an argument vector, never through a shell. Standard
// input and error are /dev/null, every other descriptor is closed, the signal mask is empty and
// every signal has its default action. Waits never block: Poll reads and reaps with WNOHANG.
// One thread at a time (the editor's UI thread); a child still running at destruction is left
// to run.
class ChildProcess
{
public:
  ChildProcess() = default;
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Starts program (an absolute path) with args as its whole argument vector (args[0] is the
  // name it sees). False, with nothing started, when it cannot start or a child still runs.
  bool Start(const std::string& program, const std::vector<std::string>& args, ChildOutput output);

  // Reads the output that is ready and reaps the child if it has ended. True once it has ended
  // (also when someone else reaped it: ECHILD), and when nothing was started.
  bool Poll();

  bool Running() const { return mPid > 0; }

  // The captured output so far, at most kMaxChildOutput bytes.
  const std::string& Output() const { return mOutput; }

  ChildEnd End() const { return mEnd; }

  // Ends the child (SIGTERM, SIGKILL after a short grace) and reaps it; waits at most for the
  // kill to take effect.
  void Terminate();

private:
  void Drain();
  void CloseOutput();
  void Ended(bool statusKnown, int status);

  int mPid = -1;
  int mOutputFd = -1;
  std::string mOutput;
  ChildEnd mEnd = ChildEnd::kNotEnded;
};
} // namespace os
