/*
 * Tests that ListUserPresetFiles returns full paths, in byte order, of the regular files whose
 * names contain ".kpf" in that exact case, and that it returns nothing for an empty, missing or
 * unnamed folder.
 */
#include "plugin/persistence/UserPresetFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/TempFolder.h"

namespace
{
using testsupport::TempFolder;
using testsupport::WriteFile;

TEST(UserPresetFiles, CandidatesInByteOrder)
{
  TempFolder tmp;
  // kpf, a.KPF, notes.txt and the folder dir.kpf must be left out, while .kpf and x.kpf.bak are
  // kept.
  for (const char* name : {"b.kpf", "A.kpf", "a.KPF", "x.kpf.bak", "kpf", "notes.txt", ".kpf"}) WriteFile(tmp / name, "");
  std::filesystem::create_directory(tmp / "dir.kpf");

  EXPECT_EQ(ListUserPresetFiles(tmp.Path()),
            (std::vector<std::string>{tmp / ".kpf", tmp / "A.kpf", tmp / "b.kpf", tmp / "x.kpf.bak"}));
}

TEST(UserPresetFiles, OnePresetMissingAndEmptyFolders)
{
  TempFolder tmp;
  EXPECT_TRUE(ListUserPresetFiles(tmp.Path()).empty());
  EXPECT_TRUE(ListUserPresetFiles(tmp / "missing").empty());
  EXPECT_TRUE(ListUserPresetFiles("").empty());

  WriteFile(tmp / "only.kpf", "");
  EXPECT_EQ(ListUserPresetFiles(tmp.Path()), std::vector<std::string>{tmp / "only.kpf"});
}
} // namespace
