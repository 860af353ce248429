#include "platform/os/Files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "tests/support/TempFolder.h"

namespace
{
using testsupport::ReadFile;
using testsupport::TempFolder;
using testsupport::WriteFile;
namespace fs = std::filesystem;

std::vector<std::string> Entries(const std::string& folder)
{
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(CreateFolderIfMissing, CreatesOneLevelAndLeavesWhatExists)
{
  TempFolder tmp;
  const std::string dir = tmp / "data";
  EXPECT_TRUE(os::CreateFolderIfMissing(dir));
  EXPECT_TRUE(fs::is_directory(dir));

  WriteFile(dir + "/keep.txt", "x");
  EXPECT_TRUE(os::CreateFolderIfMissing(dir));
  EXPECT_EQ(ReadFile(dir + "/keep.txt"), "x");

  // No parents are made, and a file of the same name is left alone.
  EXPECT_FALSE(os::CreateFolderIfMissing(tmp / "missing/child"));
  EXPECT_FALSE(fs::exists(tmp / "missing"));
  WriteFile(tmp / "file", "f");
  EXPECT_FALSE(os::CreateFolderIfMissing(tmp / "file"));
  EXPECT_EQ(ReadFile(tmp / "file"), "f");

  EXPECT_FALSE(os::CreateFolderIfMissing(""));
}

TEST(ListRegularFiles, RegularFilesOnlyInByteOrder)
{
  TempFolder tmp;
  for (const char* name : {"b.kpf", "A.kpf", "a.KPF", "_x", "Z", "\xE9t\xE9"}) WriteFile(tmp / name, "");
  fs::create_directory(tmp / "dir.kpf");

  std::vector<std::string> names{"stale"};
  ASSERT_TRUE(os::ListRegularFiles(tmp.Path(), names));
  EXPECT_EQ(names, (std::vector<std::string>{"A.kpf", "Z", "_x", "a.KPF", "b.kpf", "\xE9t\xE9"}));
}

TEST(ListRegularFiles, MissingEmptyAndNonFolder)
{
  TempFolder tmp;
  std::vector<std::string> names{"stale"};
  EXPECT_TRUE(os::ListRegularFiles(tmp.Path(), names));
  EXPECT_TRUE(names.empty());

  names = {"stale"};
  EXPECT_FALSE(os::ListRegularFiles(tmp / "missing", names));
  EXPECT_TRUE(names.empty());

  WriteFile(tmp / "f", "");
  EXPECT_FALSE(os::ListRegularFiles(tmp / "f", names));
  EXPECT_FALSE(os::ListRegularFiles("", names));
}

TEST(ReadWholeFile, ReadsUpToTheLimitAndNoFurther)
{
  TempFolder tmp;
  const std::string bytes("a\0b\r\n\xFF", 6);
  WriteFile(tmp / "f", bytes);

  std::string out = "old";
  EXPECT_EQ(os::ReadWholeFile(tmp / "f", 6, out), os::ReadResult::kOk);
  EXPECT_EQ(out, bytes);

  out = "old";
  EXPECT_EQ(os::ReadWholeFile(tmp / "f", 5, out), os::ReadResult::kTooLarge);
  EXPECT_EQ(out, "old");

  WriteFile(tmp / "empty", "");
  EXPECT_EQ(os::ReadWholeFile(tmp / "empty", 0, out), os::ReadResult::kOk);
  EXPECT_EQ(out, "");

  out = "old";
  EXPECT_EQ(os::ReadWholeFile(tmp / "missing", 100, out), os::ReadResult::kCannotOpen);
  EXPECT_EQ(os::ReadWholeFile(tmp.Path(), 100, out), os::ReadResult::kCannotOpen);
  EXPECT_EQ(out, "old");
}

TEST(WriteFileAtomic, CreatesAndReplacesWithoutLeftovers)
{
  TempFolder tmp;
  const std::string target = tmp / "default.kpf";
  ASSERT_TRUE(os::WriteFileAtomic(target, "first"));
  EXPECT_EQ(ReadFile(target), "first");
  ASSERT_TRUE(os::WriteFileAtomic(target, std::string("second\0", 7)));
  EXPECT_EQ(ReadFile(target), std::string("second\0", 7));
  ASSERT_TRUE(os::WriteFileAtomic(target, ""));
  EXPECT_EQ(ReadFile(target), "");
  EXPECT_EQ(Entries(tmp.Path()), (std::vector<std::string>{"default.kpf"}));
}

TEST(WriteFileAtomic, FailureLeavesTheDiskAsItWas)
{
  TempFolder tmp;
  EXPECT_FALSE(os::WriteFileAtomic(tmp / "missing/x.kpf", "data"));
  EXPECT_FALSE(fs::exists(tmp / "missing"));

  // The rename cannot replace a folder: the folder and its content stay, no temporary is left.
  fs::create_directory(tmp / "taken");
  WriteFile(tmp / "taken/inner", "keep");
  EXPECT_FALSE(os::WriteFileAtomic(tmp / "taken", "data"));
  EXPECT_EQ(ReadFile(tmp / "taken/inner"), "keep");
  EXPECT_EQ(Entries(tmp.Path()), (std::vector<std::string>{"taken"}));

  EXPECT_FALSE(os::WriteFileAtomic("", "data"));
  EXPECT_FALSE(os::WriteFileAtomic(tmp.Path() + "/", "data"));
}
} // namespace
