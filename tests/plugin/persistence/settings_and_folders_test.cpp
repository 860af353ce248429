/*
 * Tests how the plug-in reads HasUI from plugin.ini and how it sets up its per-user data folders.
 * Each case builds an instance through CreatePluginInstance under a ScopedDataHome, or an
 * XDG_DATA_HOME set by the test, and inspects GetIniInt, HasUI, mDataFolder and mFormatDataFolder.
 * The folder tests also check that a FIFO in place of a file cannot block instance creation and
 * that existing folder contents survive a second start.
 */
#include "plugin/persistence/IMPlugPaths.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "plugin/Ombrelnogpu.h"
#include "tests/platform/os/AsUser.h"
#include "tests/support/DataHome.h"

namespace
{
namespace fs = std::filesystem;
using testsupport::ReadFile;
using testsupport::ScopedDataHome;
using testsupport::TempFolder;
using testsupport::WriteFile;

// The unique_ptr owns the instance made from an empty InstanceInfo.
std::unique_ptr<Ombrelnogpu> MakePlugin() { return std::unique_ptr<Ombrelnogpu>(CreatePluginInstance({})); }

// One plugin.ini case: a label, the file text or nullopt to write no file, and the value GetIniInt
// must return with a fallback of 1.
struct SettingsCase
{
  const char* what;
  std::optional<std::string> text; // none: no settings file
  int expected;
};

// The table shows these parsing rules. The key must open its line and match case exactly, with
// nothing before the equals sign. Blanks after the sign and text after the number are ignored.
// Sections do not matter. The last valid line wins. An empty, non-numeric or out-of-range value
// leaves the previous result alone. A BOM is glued to the first line, so a key on that line is not
// found.
const SettingsCase kSettingsCases[] = {
  {"no file", std::nullopt, 1},
  {"empty file", "", 1},
  {"zero", "HasUI=0\n", 0},
  {"no line end", "HasUI=0", 0},
  {"blank after the equals sign", "HasUI= 0\n", 0},
  {"text after the number", "HasUI=0 and more text\n", 0},
  {"blank before the equals sign", "HasUI = 0\n", 1},
  {"blank before the key", " HasUI=0\n", 1},
  {"other letter case", "hasui=0\n", 1},
  {"two", "HasUI=2\n", 2},
  {"minus one", "HasUI=-1\n", -1},
  {"plus sign", "HasUI=+0\n", 0},
  {"last line wins: 1", "HasUI=0\nHasUI=1\n", 1},
  {"last line wins: 0", "HasUI=1\nHasUI=0\n", 0},
  {"empty value changes nothing", "HasUI=0\nHasUI=\n", 0},
  {"text value changes nothing", "HasUI=0\nHasUI=off\n", 0},
  {"other key and a section", "[GUI]\nOther=0\n", 1},
  {"any section counts", "[Audio]\nHasUI=0\n", 0},
  {"CRLF", "[GUI]\r\nHasUI=0\r\n", 0},
  {"CRLF, empty value", "HasUI=0\r\nHasUI=\r\n", 0},
  {"BOM before the key", "\xEF\xBB\xBFHasUI=0\n", 1},
  {"BOM, key further down", "\xEF\xBB\xBF[GUI]\nHasUI=0\n", 0},
  {"overflow", "HasUI=4294967296\n", 1},
  {"overflow changes nothing", "HasUI=0\nHasUI=4294967296\n", 0},
  {"long overflow", "HasUI=-99999999999999999999\n", 1},
  {"int minimum", "HasUI=-2147483648\n", -2147483647 - 1},
  {"int maximum", "HasUI=2147483647\n", 2147483647},
  // Lines are read in pieces of 2047 bytes, each piece a line of its own.
  {"second piece of a long line", std::string(2047, 'x') + "HasUI=0\n", 0},
};

TEST(Settings, HasUITable)
{
  for (const auto& c : kSettingsCases)
  {
    SCOPED_TRACE(c.what);
    ScopedDataHome home;
    if (c.text)
    {
      fs::create_directories(home.DataFolder());
      WriteFile(home.DataFolder() + "/plugin.ini", *c.text);
    }
    auto plugin = MakePlugin();
    EXPECT_EQ(plugin->GetIniInt("GUI", "HasUI", 1), c.expected);
    // Any nonzero value counts as having a UI, including -1 and 2.
    EXPECT_EQ(plugin->HasUI(), c.expected != 0);
  }
}

// A FIFO in place of the settings file or the default preset must not hold the host while it
// creates the plug-in: both are skipped as missing files.
TEST(DataFolders, FifosInPlaceOfTheFilesAreSkipped)
{
  ScopedDataHome home;
  fs::create_directories(home.DataFolder() + "/VST2");
  ASSERT_EQ(::mkfifo((home.DataFolder() + "/plugin.ini").c_str(), 0666), 0);
  ASSERT_EQ(::mkfifo((home.DataFolder() + "/VST2/default.kpf").c_str(), 0666), 0);
  // The plug-in is built inside RunUnlessItHangs. kTrue means it finished and came up with the
  // defaults: a UI, the name "Init" and the default saturation mode.
  const asuser::Outcome outcome = asuser::RunUnlessItHangs([] {
    auto plugin = MakePlugin();
    return plugin && plugin->HasUI() && plugin->GetPresetName(0) == "Init" &&
           plugin->GetParam(kSat_mode)->Value() == plugin->GetParam(kSat_mode)->GetDefault();
  });
  EXPECT_EQ(outcome, asuser::Outcome::kTrue);
  // The FIFOs must still be there afterwards, so they were neither replaced nor removed.
  EXPECT_EQ(fs::status(home.DataFolder() + "/plugin.ini").type(), fs::file_type::fifo);
  EXPECT_EQ(fs::status(home.DataFolder() + "/VST2/default.kpf").type(), fs::file_type::fifo);
}

TEST(DataFolders, FirstStartCreatesThemSecondLeavesThem)
{
  TempFolder tmp;
  ScopedDataHome home;
  // A fresh profile: the base folder itself, and its parent, are missing.
  const std::string base = tmp / "profile/share";
  ::setenv("XDG_DATA_HOME", base.c_str(), 1);

  auto first = MakePlugin();
  EXPECT_EQ(first->mDataFolder, base + "/Ombrelnogpu");
  EXPECT_EQ(first->mFormatDataFolder, base + "/Ombrelnogpu/VST2");
  EXPECT_TRUE(fs::is_directory(first->mFormatDataFolder));

  // The file written between the two starts proves that the second start reuses the folder rather
  // than recreating it.
  WriteFile(first->mFormatDataFolder + "/keep", "x");
  auto second = MakePlugin();
  EXPECT_EQ(second->mFormatDataFolder, first->mFormatDataFolder);
  EXPECT_EQ(ReadFile(first->mFormatDataFolder + "/keep"), "x");
}

TEST(DataFolders, NonAsciiProfilePath)
{
  TempFolder tmp;
  ScopedDataHome home;
  // The profile path holds multi-byte UTF-8 bytes, and both creating VST2 and reading plugin.ini
  // from under it must work.
  const std::string base = tmp / "J\xC3\xBCrgen \xE6\x97\xA5";
  ::setenv("XDG_DATA_HOME", base.c_str(), 1);
  fs::create_directories(base + "/Ombrelnogpu");
  WriteFile(base + "/Ombrelnogpu/plugin.ini", "HasUI=0\n");

  auto plugin = MakePlugin();
  EXPECT_TRUE(fs::is_directory(base + "/Ombrelnogpu/VST2"));
  EXPECT_FALSE(plugin->HasUI());
}

TEST(DataFolders, NoPerUserFolderLeavesThePathsEmpty)
{
  testsupport::ScopedNoDataHome noHome;

  auto plugin = MakePlugin();
  EXPECT_EQ(plugin->mDataFolder, "");
  EXPECT_EQ(plugin->mFormatDataFolder, "");
  // With no data folder, GetIniInt falls back to the value it is given, and HasUI stays true.
  EXPECT_EQ(plugin->GetIniInt("GUI", "HasUI", 7), 7);
  EXPECT_TRUE(plugin->HasUI());
}
} // namespace
