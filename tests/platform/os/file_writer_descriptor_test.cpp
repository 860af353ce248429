#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/os/FileWriter.h"
#include "tests/platform/os/AsUser.h"
#include "tests/platform/os/FileChecks.h"
#include "tests/support/TempFolder.h"

namespace
{
using filechecks::Entries;
using testsupport::ReadFile;
using testsupport::TempFolder;
using testsupport::WriteFile;
namespace fs = std::filesystem;

const std::string kNew = "new contents";

std::string FdName(const char* pattern, int fd)
{
  char buf[64];
  std::snprintf(buf, sizeof(buf), pattern, fd);
  return buf;
}

// Names that lead to an open descriptor: the file behind it is written as a plain open would.
TEST(FileWriter, NamesOfOpenDescriptorsAreWrittenInto)
{
  struct Case
  {
    const char* name; // printf pattern of the descriptor number; fd 1 for /dev/stdout
    os::NonRegularTarget nonRegular;
    bool written;
  };
  const Case cases[] = {
    {"/dev/stdout", os::NonRegularTarget::kWriteInto, true},
    {"/dev/fd/%d", os::NonRegularTarget::kWriteInto, true},
    {"/proc/self/fd/%d", os::NonRegularTarget::kWriteInto, true},
    {"/dev/stdout", os::NonRegularTarget::kRefuse, false},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const asuser::Outcome outcome = asuser::RunUnlessItHangs([&] {
      const bool toStdout = std::string(c.name) == "/dev/stdout";
      if (toStdout && ::dup2(pipeFds[1], 1) != 1) return false;
      const int ok = os::WriteWholeFile(FdName(c.name, toStdout ? 1 : pipeFds[1]), kNew, c.nonRegular);
      return ok == c.written && (ok || errno == EINVAL);
    });
    ::close(pipeFds[1]);
    EXPECT_EQ(outcome, asuser::Outcome::kTrue);
    char buf[64] = {};
    const ssize_t n = ::read(pipeFds[0], buf, sizeof(buf) - 1);
    ::close(pipeFds[0]);
    EXPECT_EQ(std::string(buf, n > 0 ? static_cast<size_t>(n) : 0), c.written ? kNew : "");
  }
}

TEST(FileWriter, RegularFilesBehindDescriptorNamesKeepTheirSafeHandling)
{
  TempFolder tmp;
  const std::string file = tmp / "out.kpf";
  WriteFile(file, "old contents that are longer");
  // Reached through a descriptor of its own: the file that descriptor holds is written into.
  EXPECT_EQ(asuser::RunUnlessItHangs([&] {
              const int fd = ::open(file.c_str(), O_RDONLY);
              return fd >= 0 && os::WriteWholeFile(FdName("/proc/self/fd/%d", fd), kNew);
            }),
            asuser::Outcome::kTrue);
  EXPECT_EQ(ReadFile(file), kNew);
  EXPECT_EQ(Entries(tmp.Path()), std::vector<std::string>{"out.kpf"});

  // Removed, so reached only through its descriptor: written into, and no file of its old name
  // (or of "out.kpf (deleted)") appears.
  EXPECT_EQ(asuser::RunUnlessItHangs([&] {
              const int fd = ::open(file.c_str(), O_RDONLY);
              if (fd < 0 || ::unlink(file.c_str()) != 0 || !os::WriteWholeFile(FdName("/proc/self/fd/%d", fd), kNew))
                return false;
              char buf[64] = {};
              return ::pread(fd, buf, sizeof(buf), 0) == static_cast<ssize_t>(kNew.size()) && kNew == buf;
            }),
            asuser::Outcome::kTrue);
  EXPECT_TRUE(Entries(tmp.Path()).empty());
}

// A folder renamed while the file is written: the new file follows it and nothing stays behind.
TEST(FileWriter, AFolderRenamedMidWriteKeepsNothingBehind)
{
  struct Case
  {
    const char* what;
    bool targetExists;
    bool commit;
  };
  const Case cases[] = {
    {"replaced and committed", true, true},
    {"new and committed", false, true},
    {"replaced and abandoned", true, false},
    {"new and abandoned", false, false},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.what);
    TempFolder tmp;
    fs::create_directory(tmp / "before");
    if (c.targetExists) WriteFile(tmp / "before/t.kpf", "old");
    os::FileWriter writer;
    ASSERT_TRUE(writer.Open(tmp / "before/t.kpf", os::NonRegularTarget::kRefuse));
    ASSERT_TRUE(writer.WriteAll(kNew));
    fs::rename(tmp / "before", tmp / "after");
    if (c.commit)
      EXPECT_TRUE(writer.Commit());
    else
      writer.Abandon();
    const std::string expected = c.commit ? kNew : c.targetExists ? "old" : "";
    EXPECT_EQ(Entries(tmp / "after"), expected.empty() ? std::vector<std::string>{} : std::vector<std::string>{"t.kpf"});
    if (!expected.empty())
    {
      EXPECT_EQ(ReadFile(tmp / "after/t.kpf"), expected);
    }
    EXPECT_EQ(Entries(tmp.Path()), std::vector<std::string>{"after"});
  }
}

volatile sig_atomic_t gTicks = 0;
void Tick(int)
{
  // The hang guard: a writer that restarts after every signal never returns on its own.
  gTicks = gTicks + 1;
  if (gTicks > 25) ::_exit(5);
}

// A caller whose signal handlers do not restart calls must get back from a blocked open or write.
TEST(FileWriter, ASignalEndsABlockedOpenOrWrite)
{
  struct Case
  {
    const char* what;
    bool withReader; // without one, the open of the FIFO blocks; with one that never reads, the write
  };
  const Case cases[] = {{"open of a FIFO without a reader", false}, {"write into a full FIFO", true}};
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.what);
    TempFolder tmp;
    const std::string fifo = tmp / "p.au";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const asuser::Outcome outcome = asuser::RunUnlessItHangs([&] {
      struct sigaction sa = {};
      sa.sa_handler = Tick; // no SA_RESTART
      ::sigemptyset(&sa.sa_mask);
      ::sigaction(SIGALRM, &sa, nullptr);
      const itimerval every{{0, 200000}, {0, 200000}};
      ::setitimer(ITIMER_REAL, &every, nullptr);
      if (c.withReader && ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK) < 0) return false;
      os::FileWriter writer;
      bool ok = writer.Open(fifo, os::NonRegularTarget::kWriteInto);
      if (ok != c.withReader) return false;
      if (ok) ok = writer.WriteAll(std::string(std::size_t{1} << 20, 'x'));
      return !ok && errno == EINTR;
    });
    EXPECT_EQ(outcome, asuser::Outcome::kTrue);
  }
}
} // namespace
