#pragma once
#include <optional>
#include <string>

// Process-wide state the child-process tests set up and inspect, kept to one file.
namespace childcheck
{
// True when this process has no child at all, ended or running (waitpid reports ECHILD).
bool NoChildLeft();

// Sets (or with null, removes) an environment variable until destruction.
class ScopedEnv
{
public:
  ScopedEnv(const char* name, const char* value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
  std::string mName;
  std::optional<std::string> mOld;
};

// A descriptor a child would inherit were it not closed for it (no close-on-exec flag).
class ScopedInheritableFd
{
public:
  ScopedInheritableFd();
  ~ScopedInheritableFd();
  ScopedInheritableFd(const ScopedInheritableFd&) = delete;
  ScopedInheritableFd& operator=(const ScopedInheritableFd&) = delete;
  int Fd() const { return mFd; }

private:
  int mFd;
};

// What a host may do to its threads: SIGUSR1 blocked on this thread, SIGUSR2 ignored.
class ScopedHostSignals
{
public:
  ScopedHostSignals();
  ~ScopedHostSignals();
  ScopedHostSignals(const ScopedHostSignals&) = delete;
  ScopedHostSignals& operator=(const ScopedHostSignals&) = delete;
};

// SIGCHLD ignored: the kernel reaps children at once, as in hosts that do so.
class ScopedAutoReap
{
public:
  ScopedAutoReap();
  ~ScopedAutoReap();
  ScopedAutoReap(const ScopedAutoReap&) = delete;
  ScopedAutoReap& operator=(const ScopedAutoReap&) = delete;
};
} // namespace childcheck
