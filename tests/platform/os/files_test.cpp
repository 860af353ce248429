/*
 * Tests three helpers in os for folders and files. CreateFolderIfMissing makes only the last level
 * of a path. ListRegularFiles keeps the entries whose link chain ends at a regular file and sorts
 * them by byte value. ReadWholeFile enforces a byte limit and refuses anything that is not a
 * regular file. Each test works inside its own TempFolder. Output arguments are filled beforehand
 * with "stale" or "old", which shows whether a call replaces them or leaves them alone.
 */
#include "platform/os/Files.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "tests/platform/os/AsUser.h"
#include "tests/support/TempFolder.h"

namespace
{
using testsupport::ReadFile;
using testsupport::TempFolder;
using testsupport::WriteFile;
namespace fs = std::filesystem;

TEST(CreateFolderIfMissing, CreatesOneLevelAndLeavesWhatExists)
{
  TempFolder tmp;
  const std::string dir = tmp / "data";
  // The first call creates the folder.
  EXPECT_TRUE(os::CreateFolderIfMissing(dir));
  EXPECT_TRUE(fs::is_directory(dir));

  WriteFile(dir + "/keep.txt", "x");
  // A second call on a folder that already exists still succeeds and leaves its contents in place.
  EXPECT_TRUE(os::CreateFolderIfMissing(dir));
  EXPECT_EQ(ReadFile(dir + "/keep.txt"), "x");

  // No parents are made, and a file of the same name is left alone.
  EXPECT_FALSE(os::CreateFolderIfMissing(tmp / "missing/child"));
  EXPECT_FALSE(fs::exists(tmp / "missing"));
  WriteFile(tmp / "file", "f");
  EXPECT_FALSE(os::CreateFolderIfMissing(tmp / "file"));
  EXPECT_EQ(ReadFile(tmp / "file"), "f");

  // An empty path is refused.
  EXPECT_FALSE(os::CreateFolderIfMissing(""));
}

TEST(ListRegularFiles, RegularFilesOnlyInByteOrder)
{
  TempFolder tmp;
  // The names mix upper case, an underscore and a byte above 0x7F, so byte order differs from any
  // case-folding order: 'A' and 'Z' (0x41, 0x5A) come before '_' (0x5F), then the lower-case
  // names, and the 0xE9 name comes last.
  for (const char* name : {"b.kpf", "A.kpf", "a.KPF", "_x", "Z", "\xE9t\xE9"}) WriteFile(tmp / name, "");
  fs::create_directory(tmp / "dir.kpf");
  // Links count by what they lead to: a regular file, however many links away, is listed.
  fs::create_symlink("A.kpf", tmp / "l1.kpf");
  fs::create_symlink(tmp / "l1.kpf", tmp / "l2.kpf");
  // A link to a folder, a dangling link, a link to a device and the FIFO below are all left out,
  // because what each leads to is not a regular file.
  fs::create_symlink("dir.kpf", tmp / "ldir.kpf");
  fs::create_symlink("missing.kpf", tmp / "lgone.kpf");
  fs::create_symlink("/dev/null", tmp / "ldev.kpf");
  ::mkfifo((tmp / "fifo.kpf").c_str(), 0666);

  // The "stale" entry must be gone afterwards: the listing replaces the vector's contents rather
  // than appending to them.
  std::vector<std::string> names{"stale"};
  ASSERT_TRUE(os::ListRegularFiles(tmp.Path(), names));
  EXPECT_EQ(names, (std::vector<std::string>{"A.kpf", "Z", "_x", "a.KPF", "b.kpf", "l1.kpf", "l2.kpf", "\xE9t\xE9"}));
}

TEST(ListRegularFiles, MissingEmptyAndNonFolder)
{
  TempFolder tmp;
  std::vector<std::string> names{"stale"};
  // An empty folder still succeeds, and it leaves names empty.
  EXPECT_TRUE(os::ListRegularFiles(tmp.Path(), names));
  EXPECT_TRUE(names.empty());

  names = {"stale"};
  // A missing folder fails, and names is cleared all the same.
  EXPECT_FALSE(os::ListRegularFiles(tmp / "missing", names));
  EXPECT_TRUE(names.empty());

  WriteFile(tmp / "f", "");
  EXPECT_FALSE(os::ListRegularFiles(tmp / "f", names));
  // A regular file and an empty path both fail to list.
  EXPECT_FALSE(os::ListRegularFiles("", names));
}

TEST(ReadWholeFile, ReadsUpToTheLimitAndNoFurther)
{
  TempFolder tmp;
  // A NUL, a CR LF pair and 0xFF must come back byte for byte, with no stop at the NUL and no
  // line-end conversion.
  const std::string bytes("a\0b\r\n\xFF", 6);
  WriteFile(tmp / "f", bytes);

  std::string out = "old";
  EXPECT_EQ(os::ReadWholeFile(tmp / "f", 6, out), os::ReadResult::kOk);
  EXPECT_EQ(out, bytes);

  out = "old";
  // The limit is inclusive: the 6-byte file passes with a limit of 6, but with a limit of 5 it
  // gives kTooLarge and out keeps "old".
  EXPECT_EQ(os::ReadWholeFile(tmp / "f", 5, out), os::ReadResult::kTooLarge);
  EXPECT_EQ(out, "old");

  WriteFile(tmp / "empty", "");
  // An empty file passes even with a limit of 0, and it sets out to "".
  EXPECT_EQ(os::ReadWholeFile(tmp / "empty", 0, out), os::ReadResult::kOk);
  EXPECT_EQ(out, "");

  out = "old";
  EXPECT_EQ(os::ReadWholeFile(tmp / "missing", 100, out), os::ReadResult::kCannotOpen);
  // A folder is reported as kCannotOpen, like a missing path, and neither call touches out.
  EXPECT_EQ(os::ReadWholeFile(tmp.Path(), 100, out), os::ReadResult::kCannotOpen);
  EXPECT_EQ(out, "old");
}

TEST(ReadWholeFile, RefusesWhatIsNoRegularFileWithoutWaiting)
{
  TempFolder tmp;
  ::mkfifo((tmp / "plugin.ini").c_str(), 0666);
  fs::create_symlink("plugin.ini", tmp / "link.ini");
  WriteFile(tmp / "real.ini", "HasUI=0");
  fs::create_symlink("real.ini", tmp / "good.ini");
  // Hands the folder to the ordinary user that the child runs as, so the child can reach the FIFO
  // and the links.
  asuser::GiveToUser(tmp.Path());
  struct Case
  {
    std::string path;
    os::ReadResult result;
  };
  // The FIFO, a link to it and the /dev/zero device are all refused; only the link to a regular
  // file is read.
  for (const Case& c : {Case{tmp / "plugin.ini", os::ReadResult::kCannotOpen},
                        Case{tmp / "link.ini", os::ReadResult::kCannotOpen},
                        Case{"/dev/zero", os::ReadResult::kCannotOpen},
                        Case{tmp / "good.ini", os::ReadResult::kOk}})
  {
    SCOPED_TRACE(c.path);
    // In a child: a read that waits for a writer would hold the test, not fail it.
    const asuser::Outcome outcome = asuser::Run([&] {
      std::string out = "old";
      const os::ReadResult r = os::ReadWholeFile(c.path, 100, out);
      // The child reports true only when both the result and out match: out holds the contents
      // after kOk and still holds "old" after a refusal.
      return r == c.result && out == (r == os::ReadResult::kOk ? "HasUI=0" : "old");
    });
    // When no ordinary user can be taken, the rest of the test is skipped rather than failed.
    if (outcome == asuser::Outcome::kNoUser) GTEST_SKIP() << "running as root and cannot become an ordinary user";
    EXPECT_EQ(outcome, asuser::Outcome::kTrue);
  }
}
} // namespace
