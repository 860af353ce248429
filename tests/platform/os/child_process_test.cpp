#include "platform/os/ChildProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "tests/platform/os/ChildCheck.h"
#include "tests/support/TempFolder.h"

namespace
{
using os::ChildEnd;
using os::ChildOutput;
using os::ChildProcess;
using testsupport::TempFolder;
namespace fs = std::filesystem;

// Polls as the editor's idle would, until the child has ended (or a generous deadline passed).
bool PollUntilEnded(ChildProcess& child)
{
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!child.Poll())
  {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

std::string RunShell(const std::string& script, ChildEnd* end = nullptr)
{
  ChildProcess child;
  EXPECT_TRUE(child.Start("/bin/sh", {"sh", "-c", script}, ChildOutput::kCapture));
  EXPECT_TRUE(PollUntilEnded(child));
  if (end) *end = child.End();
  return child.Output();
}

void MakeProgram(const std::string& path)
{
  testsupport::WriteFile(path, "#!/bin/sh\n");
  fs::permissions(path, fs::perms::owner_all);
}

TEST(FindExecutable, AbsoluteEntriesOnlyFirstExecutableWins)
{
  TempFolder tmp;
  for (const char* dir : {"a", "b", "c", "rel"}) fs::create_directory(tmp / dir);
  MakeProgram(tmp / "b/tool");
  MakeProgram(tmp / "c/tool");
  MakeProgram(tmp / "rel/tool");
  testsupport::WriteFile(tmp / "a/tool", "not executable");
  fs::create_directory(tmp / "a/dirtool");
  MakeProgram(tmp / "c/dirtool");

  const std::string a = tmp / "a", b = tmp / "b", c = tmp / "c";
  const auto previous = fs::current_path();
  fs::current_path(tmp.Path());
  struct Case
  {
    std::string name, searchPath, expected;
  } cases[] = {
      {"tool", a + ":" + b + ":" + c, tmp / "b/tool"}, // a's is not executable
      {"tool", c + "/:" + b, tmp / "c/tool"},
      {"dirtool", a + ":" + c, tmp / "c/dirtool"}, // a folder of that name is no program
      {"tool", "rel:./rel::" + a, ""},             // relative and empty entries name the working folder
      {"tool", "", ""},
      {"missing", b + ":" + c, ""},
      {"b/tool", tmp.Path(), ""},
      {"", b, ""},
  };
  for (const Case& k : cases) EXPECT_EQ(os::FindExecutable(k.name, k.searchPath), k.expected) << k.name << " in " << k.searchPath;
  fs::current_path(previous);
}

// A signal set from /proc/<pid>/status ("SigBlk:\t<hex>").
unsigned long long SignalSet(const std::string& status, const std::string& field)
{
  const size_t at = status.find(field + ":\t");
  if (at == std::string::npos) return ~0ull;
  return std::stoull(status.substr(at + field.size() + 2, 16), nullptr, 16);
}

// The child sees none of the host's descriptors, signal mask or ignored signals.
TEST(ChildProcess, StartsWithCleanDescriptorsAndSignals)
{
  childcheck::ScopedInheritableFd hostFd;
  ASSERT_GT(hostFd.Fd(), 2);
  childcheck::ScopedHostSignals hostSignals;
  const std::string fd = std::to_string(hostFd.Fd());
  const std::string out = RunShell("readlink /proc/$$/fd/0 /proc/$$/fd/2; "
                                   "[ -e /proc/$$/fd/" + fd + " ] && echo inherited || echo closed; "
                                   "exec grep -E '^Sig(Blk|Ign):' /proc/self/status");
  EXPECT_EQ(out.substr(0, out.find("Sig")), "/dev/null\n/dev/null\nclosed\n");
  EXPECT_EQ(SignalSet(out, "SigBlk"), 0u);
  // glibc's posix_spawn leaves its own two reserved signals (32 and 33) ignored; no program
  // can use them.
  const unsigned long long glibcReserved = 3ull << 31;
  EXPECT_EQ(SignalSet(out, "SigIgn") & ~glibcReserved, 0u);
}

TEST(ChildProcess, ReportsHowItEnded)
{
  struct Case
  {
    const char* script;
    ChildEnd end;
    const char* output;
  } cases[] = {
      {"printf 'a\\nb'", ChildEnd::kExitedZero, "a\nb"},
      {"echo x; exit 3", ChildEnd::kFailed, "x\n"},
      {"kill -KILL $$", ChildEnd::kFailed, ""},
  };
  for (const Case& k : cases)
  {
    ChildEnd end = ChildEnd::kNotEnded;
    EXPECT_EQ(RunShell(k.script, &end), k.output) << k.script;
    EXPECT_EQ(end, k.end) << k.script;
  }
  EXPECT_TRUE(childcheck::NoChildLeft());
}

// Output past the limit is read and dropped, so a talkative child still ends.
TEST(ChildProcess, KeepsAtMostTheOutputLimit)
{
  ChildEnd end = ChildEnd::kNotEnded;
  const std::string out = RunShell("head -c 300000 /dev/zero | tr '\\0' x", &end);
  EXPECT_EQ(out, std::string(os::kMaxChildOutput, 'x'));
  EXPECT_EQ(end, ChildEnd::kExitedZero);
}

// A child that writes without end: the output stays at the limit, Poll keeps returning and
// Terminate ends it.
TEST(ChildProcess, PollReturnsWhileAChildWritesWithoutEnd)
{
  ChildProcess child;
  ASSERT_TRUE(child.Start("/bin/sh", {"sh", "-c", "exec yes"}, ChildOutput::kCapture));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (child.Output().size() < os::kMaxChildOutput && std::chrono::steady_clock::now() < deadline)
    ASSERT_FALSE(child.Poll());
  for (int i = 0; i < 20; ++i) EXPECT_FALSE(child.Poll());
  EXPECT_EQ(child.Output().size(), os::kMaxChildOutput);
  child.Terminate();
  EXPECT_TRUE(childcheck::NoChildLeft());
}

TEST(ChildProcess, DiscardedOutputAndRefusedStarts)
{
  ChildProcess child;
  ASSERT_TRUE(child.Start("/bin/sh", {"sh", "-c", "echo hidden"}, ChildOutput::kDiscard));
  EXPECT_FALSE(child.Start("/bin/sh", {"sh", "-c", "true"}, ChildOutput::kDiscard)) << "one child at a time";
  ASSERT_TRUE(PollUntilEnded(child));
  EXPECT_EQ(child.Output(), "");
  EXPECT_EQ(child.End(), ChildEnd::kExitedZero);

  EXPECT_FALSE(child.Start("sh", {"sh", "-c", "true"}, ChildOutput::kCapture)) << "relative program";
  EXPECT_FALSE(child.Start("/bin/sh", {}, ChildOutput::kCapture));
  EXPECT_FALSE(child.Start("/nonexistent/program", {"program"}, ChildOutput::kCapture));
  EXPECT_FALSE(child.Running());
  EXPECT_TRUE(childcheck::NoChildLeft());
}

TEST(ChildProcess, TerminateEndsAndReapsEvenWhenTermIsIgnored)
{
  for (const char* script : {"exec sleep 100", "trap '' TERM; exec sleep 100"})
  {
    ChildProcess child;
    ASSERT_TRUE(child.Start("/bin/sh", {"sh", "-c", script}, ChildOutput::kCapture));
    EXPECT_FALSE(child.Poll());
    child.Terminate();
    EXPECT_FALSE(child.Running());
    EXPECT_EQ(child.End(), ChildEnd::kFailed);
    EXPECT_TRUE(childcheck::NoChildLeft()) << script;
  }
}

// A host that reaps children itself takes the exit status; the child still counts as ended.
TEST(ChildProcess, ChildReapedByTheHostCountsAsEnded)
{
  childcheck::ScopedAutoReap autoReap;
  ChildProcess child;
  ASSERT_TRUE(child.Start("/bin/sh", {"sh", "-c", "echo done"}, ChildOutput::kCapture));
  ASSERT_TRUE(PollUntilEnded(child));
  EXPECT_EQ(child.End(), ChildEnd::kStatusLost);
  EXPECT_EQ(child.Output(), "done\n");
}
} // namespace
