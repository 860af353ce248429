/*
 * Checks the preset library against a table of expected factory presets and against the folder
 * scan for user presets. Each test starts from a fresh ScopedDataHome and a hosted plug-in. It
 * then compares records in mPresetLibrary with the decoded table, with what WriteStateChunk
 * produces, and with what a parameters-only or full RestorePreset does to the parameter values.
 * The user preset tests write preset documents and links into mDataFolder, call RescanUserPresets
 * and read back the names and records.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/plugin/persistence/PresetTestPlugin.h"
#include "tests/support/DataHome.h"

namespace
{
using testsupport::ScopedDataHome;
using testsupport::WriteFile;

// One expected factory preset: its name, plus the parameter values that differ from the defaults,
// keyed by parameter index.
struct FactoryRow
{
  const char* name;
  std::map<int, double> values; // the rest are defaults
};

// The row order must match the order of mFactoryPresets, because the tests pair row r with record
// r.
const std::vector<FactoryRow> kFactoryRows = {
  {"Init", {}},
  {"Light", {{15, 1}, {17, 0}, {18, 1}, {19, 25.0}, {20, 25.0}}},
  {"Medium", {{15, 1}, {17, 0}, {18, 2}, {19, 51.4}, {20, 51.4}}},
  {"Warm", {{15, 1}, {17, 1}, {18, 2}, {19, 61.1}, {20, 34.3}, {21, 3.0}}},
  {"Crazy", {{15, 1}, {17, 2}, {18, 3}, {19, 82.4}, {20, 68.3}, {21, 29.0}}},
  {"Fuzzy", {{4, 1}, {5, -27.4}, {15, 1}, {17, 2}, {18, 5}, {19, 0.1}, {20, 100.0}, {21, 34.2}}},
  {"Hit the ceiling", {{4, 1}, {5, -19.8}, {15, 1}, {17, 2}, {18, 5}, {19, 43.3}, {20, 78.8}}},
  {"Transformey", {{15, 1}, {17, 2}, {18, 5}, {20, 79.7}}},
  {"Tubey", {{15, 1}, {17, 1}, {18, 5}, {19, 100.0}}},
  {"Unstable Drive", {{15, 1}, {17, 1}, {18, 5}, {19, 75.1}, {20, 74.9}, {21, 100.0}}},
  {"HEAT", {{4, 0}, {5, 0.0}, {15, 1}, {17, 1}, {18, 3}, {19, 81.5}, {20, 84.3}, {21, 12.5}}},
};

// Captures the plugin's current state as WriteStateChunk writes it, so that it can be compared
// byte for byte with a stored record.
iplug::IByteChunk StateOf(Ombrelnogpu& plugin)
{
  iplug::IByteChunk chunk;
  plugin.WriteStateChunk(chunk);
  return chunk;
}

TEST(FactoryPresets, EveryRecordDecodesToTheTable)
{
  ScopedDataHome home;
  HostedPresetPlugin hosted;
  PresetTestPlugin& plugin = hosted.plugin();
  const auto& factory = plugin.mPresetLibrary.mFactoryPresets;
  ASSERT_EQ(factory.size(), kFactoryRows.size());
  for (size_t r = 0; r < kFactoryRows.size(); ++r)
  {
    const FactoryRow& row = kFactoryRows[r];
    SCOPED_TRACE(row.name);
    EXPECT_STREQ(factory[r]->mName, row.name);
    EXPECT_TRUE(factory[r]->mInitialized);
    std::string name;
    // DecodeRecord yields one value per parameter and also fills in the stored preset name.
    const std::vector<double> values = DecodeRecord(plugin, factory[r]->mChunk, &name);
    ASSERT_EQ(values.size(), size_t{kNumParams});
    EXPECT_EQ(name, row.name);
    for (int i = 0; i < kNumParams; ++i)
    {
      const auto it = row.values.find(i);
      // A parameter that is absent from the row must hold that parameter's own default.
      const double expected = it != row.values.end() ? it->second : plugin.GetParam(i)->GetDefault();
      // The document holds six decimals.
      EXPECT_NEAR(values[i], expected, 5e-7) << plugin.GetParam(i)->GetName();
    }
  }
}

TEST(FactoryPresets, RecordsAreWhatTheStateWriterWrites)
{
  ScopedDataHome home;
  HostedPresetPlugin hosted;
  PresetTestPlugin& plugin = hosted.plugin();
  const auto& lib = plugin.mPresetLibrary;

  // A new instance is at the defaults under "Init".
  EXPECT_STREQ(lib.mDefaultPreset.mName, "Init");
  EXPECT_TRUE(StateOf(plugin).IsEqual(lib.mDefaultPreset.mChunk));
  EXPECT_TRUE(StateOf(plugin).IsEqual(lib.mFactoryPresets[0]->mChunk));

  // Every row, set as parameter values under its name, is written as state byte for byte.
  for (size_t r = 0; r < kFactoryRows.size(); ++r)
  {
    const FactoryRow& row = kFactoryRows[r];
    SCOPED_TRACE(row.name);
    // Every parameter is reset first, so that values left by the previous row cannot leak into
    // this row's state.
    for (int i = 0; i < kNumParams; ++i) plugin.GetParam(i)->SetToDefault();
    for (const auto& [idx, v] : row.values) plugin.GetParam(idx)->Set(v);
    // The name is part of the state, so slot 0 must carry the row's name before the chunks can
    // match.
    plugin.SetPresetName(0, row.name);
    EXPECT_TRUE(StateOf(plugin).IsEqual(lib.mFactoryPresets[r]->mChunk));
  }
}

TEST(FactoryPresets, FuzzyWithParametersOnlyChangesTheNine)
{
  ScopedDataHome home;
  HostedPresetPlugin hosted;
  PresetTestPlugin& plugin = hosted.plugin();
  // Moving every parameter off its default makes any parameter that the recall leaves alone stand
  // out against before.
  plugin.SetAllAwayFromDefaults();
  const std::vector<double> before = plugin.Values();
  // Clearing the reports first means ReportedAllAsPreset judges only this recall.
  plugin.mReports.clear();

  // Index 5 is the "Fuzzy" row of kFactoryRows.
  plugin.CopyPresetToSlot(*plugin.mPresetLibrary.mFactoryPresets[5], 0);
  ASSERT_TRUE(plugin.RestorePreset(0, true));

  // The nine indices touched by a parameters-only recall. Index 16 is not in Fuzzy's row, so the
  // record holds its default, which is expected to be 0.
  const std::map<int, double> expected = {{4, 1},  {5, -27.4}, {15, 1},   {16, 0},
                                          {17, 2}, {18, 5},    {19, 0.1}, {20, 100.0}, {21, 34.2}};
  const std::vector<double> after = plugin.Values();
  for (int i = 0; i < kNumParams; ++i)
  {
    SCOPED_TRACE(plugin.GetParam(i)->GetName());
    if (const auto it = expected.find(i); it != expected.end()) EXPECT_NEAR(after[i], it->second, 5e-7);
    else EXPECT_EQ(after[i], before[i]);
  }
  EXPECT_TRUE(plugin.ReportedAllAsPreset());
  EXPECT_EQ(plugin.GetPresetName(0), "Fuzzy");
}

TEST(FactoryPresets, ResetToDefaultRestoresAllThirty)
{
  ScopedDataHome home;
  HostedPresetPlugin hosted;
  PresetTestPlugin& plugin = hosted.plugin();
  plugin.SetAllAwayFromDefaults();
  plugin.CopyPresetToSlot(plugin.mPresetLibrary.mDefaultPreset, 0);
  // Passing false asks for a full restore, so every parameter is expected back at its default, not
  // only the nine.
  ASSERT_TRUE(plugin.RestorePreset(0, false));
  for (int i = 0; i < kNumParams; ++i) EXPECT_EQ(plugin.GetParam(i)->Value(), plugin.GetParam(i)->GetDefault());
  EXPECT_EQ(plugin.GetPresetName(0), "Init");
}

// Builds a preset document with the given preset name and the given raw Param elements inside its
// Parameter element.
std::string PresetFile(const std::string& presetName, const std::string& params)
{
  return "<?xml version=\"1.0\" ?>\n<PresetXMLTree version=\"1\"><PluginVendor>Kestrune</PluginVendor>"
         "<PluginName>Ombrelnogpu</PluginName><PluginVersion /><Preset name=\"" +
         presetName + "\"><Parameter>" + params + "</Parameter></Preset></PresetXMLTree>\n";
}

// Lists the user preset names in the library's own order.
std::vector<std::string> UserNames(const Ombrelnogpu& plugin)
{
  std::vector<std::string> names;
  for (const auto& r : plugin.mPresetLibrary.mUserPresets) names.push_back(r->mName);
  return names;
}

TEST(UserPresets, RescanTakesCandidatesInOrderNamedByContent)
{
  ScopedDataHome home;
  HostedPresetPlugin hosted;
  PresetTestPlugin& plugin = hosted.plugin();
  const std::string dir = plugin.mDataFolder;
  const std::string mode = "<Param name=\"Saturation Mode\" val=\"3\" />";
  // Each preset is named by its content, so "Warm 2" comes from A.kpf and not from its file name.
  WriteFile(dir + "/b.kpf", PresetFile("Bee", mode));
  WriteFile(dir + "/A.kpf", PresetFile("Warm 2", mode));
  // a.KPF, kpf, notes.txt, broken.kpf (an extra element), the folder dir.kpf and the dangling link
  // gone.kpf are all expected to be left out of the scan.
  WriteFile(dir + "/a.KPF", PresetFile("case", mode));
  WriteFile(dir + "/x.kpf.bak", PresetFile("Caf\xE9", mode));
  WriteFile(dir + "/kpf", PresetFile("short", mode));
  WriteFile(dir + "/notes.txt", PresetFile("notes", mode));
  WriteFile(dir + "/broken.kpf", PresetFile("broken", mode + "<Other />"));
  std::filesystem::create_directory(dir + "/dir.kpf");
  // A link counts as the file it leads to; one that leads nowhere is skipped.
  WriteFile(plugin.mFormatDataFolder + "/kept elsewhere.xml", PresetFile("Linked", mode));
  std::filesystem::create_symlink(plugin.mFormatDataFolder + "/kept elsewhere.xml", dir + "/linked.kpf");
  std::filesystem::create_symlink("gone.xml", dir + "/gone.kpf");

  plugin.RescanUserPresets();
  // The order is the byte order of the file names: A.kpf, b.kpf, linked.kpf, x.kpf.bak. The name
  // with a single high byte comes back as the different byte sequence expected here.
  EXPECT_EQ(UserNames(plugin), (std::vector<std::string>{"Warm 2", "Bee", "Linked", "Caf\xC3\xA9"}));

  // A record holds the file's values and the defaults for the rest.
  const std::vector<double> values = DecodeRecord(plugin, plugin.mPresetLibrary.mUserPresets[0]->mChunk);
  ASSERT_EQ(values.size(), size_t{kNumParams});
  for (int i = 0; i < kNumParams; ++i)
    EXPECT_EQ(values[i], i == kSat_mode ? 3.0 : plugin.GetParam(i)->GetDefault()) << i;

  // Recalled with parameters only, it sets the nine, eight of them to their defaults.
  plugin.SetAllAwayFromDefaults();
  const std::vector<double> before = plugin.Values();
  plugin.CopyPresetToSlot(*plugin.mPresetLibrary.mUserPresets[0], 0);
  ASSERT_TRUE(plugin.RestorePreset(0, true));
  for (int i = 0; i < kNumParams; ++i)
  {
    // The nine preset parameters are split three ways here. The saturation mode takes 3 from the
    // file, the other preset parameters take their defaults, and every other parameter keeps its
    // earlier value.
    const double expected = i == kSat_mode                         ? 3.0
                            : IsPresetParam(kPresetParamTable, i) ? plugin.GetParam(i)->GetDefault()
                                                                   : before[i];
    EXPECT_EQ(plugin.GetParam(i)->Value(), expected) << i;
  }
}

TEST(UserPresets, OneMissingAndEmptyFolders)
{
  ScopedDataHome home;
  HostedPresetPlugin hosted;
  PresetTestPlugin& plugin = hosted.plugin();
  plugin.RescanUserPresets();
  EXPECT_TRUE(UserNames(plugin).empty());

  WriteFile(plugin.mDataFolder + "/old.kpf", PresetFile("Warm 2", "<Param name=\"Mix\" val=\"5\" />"));
  plugin.RescanUserPresets();
  EXPECT_EQ(UserNames(plugin), std::vector<std::string>{"Warm 2"});

  // After the whole data folder is removed, a rescan empties the list rather than keeping the old
  // entries.
  std::filesystem::remove_all(plugin.mDataFolder);
  plugin.RescanUserPresets();
  EXPECT_TRUE(UserNames(plugin).empty());
}
} // namespace
