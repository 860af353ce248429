#pragma once
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <functional>
#include <vector>

// File permissions only mean something to a user who is not root: root writes a 0444 file and
// creates files in a 0555 folder. Checks of what a user may do therefore run in a child process
// that, when the tests run as root, has become the unprivileged user "nobody" first.
namespace asuser
{
constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;

enum class Outcome
{
  kTrue,
  kFalse,
  kNoUser, // running as root and the child could not become "nobody"
  kDied,   // a signal ended it: SIGALRM when the call hung
};

// In a child process: becomes "nobody" when running as root, a member of groups beside its own.
// False when that failed.
inline bool BecomeOrdinaryUser(const std::vector<gid_t>& groups = {})
{
  return ::geteuid() != 0 || (::setgroups(groups.size(), groups.data()) == 0 && ::setgid(kNoGroup) == 0 &&
                              ::setuid(kNobody) == 0);
}

namespace detail
{
inline Outcome RunInChild(const std::function<bool()>& fn, bool dropRoot, rlim_t fileSizeLimit)
{
  const pid_t pid = ::fork();
  if (pid < 0) return Outcome::kDied;
  if (pid == 0)
  {
    ::alarm(10);
    if (dropRoot && !BecomeOrdinaryUser()) ::_exit(3);
    if (fileSizeLimit > 0)
    {
      std::signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{fileSizeLimit, fileSizeLimit};
      if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(4);
    }
    ::_exit(fn() ? 0 : 1);
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return Outcome::kDied;
  if (!WIFEXITED(status)) return Outcome::kDied;
  switch (WEXITSTATUS(status))
  {
    case 0: return Outcome::kTrue;
    case 1: return Outcome::kFalse;
    case 3: return Outcome::kNoUser;
    default: return Outcome::kDied;
  }
}
} // namespace detail

// Runs fn in a child as a user who is not root, with its file size limited to fileSizeLimit bytes
// when that is not 0 (writes beyond it fail as on a full disk). A call that hangs is ended after
// some seconds.
inline Outcome Run(const std::function<bool()>& fn, rlim_t fileSizeLimit = 0)
{
  return detail::RunInChild(fn, true, fileSizeLimit);
}

// Runs fn in a child as the same user, so that a call that hangs fails the test instead of
// holding it.
inline Outcome RunUnlessItHangs(const std::function<bool()>& fn) { return detail::RunInChild(fn, false, 0); }

// Hands a test's folder tree to the user Run becomes (nothing to do when not root).
inline void GiveToUser(const std::filesystem::path& root)
{
  if (::geteuid() != 0) return;
  (void)::lchown(root.c_str(), kNobody, kNoGroup);
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(root, ec); !ec && it != decltype(it)(); it.increment(ec))
    (void)::lchown(it->path().c_str(), kNobody, kNoGroup);
}
} // namespace asuser
