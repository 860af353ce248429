/*
 * Tests preset files written and read through PresetTestPlugin inside HostedPresetPlugin, each in
 * its own ScopedDataHome so files land in a temporary data folder. Saving must give byte-exact
 * text, with the name converted from UTF-8 to a single-byte code page. Loading must apply the
 * file's values and reset preset-table parameters absent from the file to their defaults. Any
 * rejected file must leave values, reports, slot and host notices untouched. A default preset
 * saved in the format folder seeds each new instance.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/os/TextCodec.h"
#include "tests/plugin/persistence/PresetTestPlugin.h"
#include "tests/support/DataHome.h"

namespace
{
using testsupport::ReadFile;
using testsupport::ScopedDataHome;
using testsupport::WriteFile;

// The preset file of the default values under the given (Windows-1252) preset name.
std::string DefaultsFile(const std::string& ansiName)
{
  // One row per parameter, in the order the plug-in writes them, with each default printed as
  // six-decimal text.
  static const char* const kParams[][2] = {
    {"GUI Scale", "1.000000"}, {"Toggle Tooltips", "1.000000"}, {"OS Off/2x/4x", "0.000000"},
    {"ByPass Off/On", "0.000000"}, {"Clip Off/On", "0.000000"}, {"Clip Ceiling", "-0.100000"},
    {"Meter Display Mode", "1.000000"}, {"Meter Mode", "4.000000"}, {"VU Reference", "-18.000000"},
    {"EBU SL Reference", "-23.000000"}, {"EBU ML Reference", "-23.000000"}, {"RMS Reference", "-18.000000"},
    {"PEAK Reference", "0.000000"}, {"Monitor Mode 0", "0.000000"}, {"Monitor Mode 1", "0.000000"},
    {"Saturation Off/On", "0.000000"}, {"Saturation Stereo Placement", "0.000000"}, {"Saturation Mode", "0.000000"},
    {"Saturation Stages", "1.000000"}, {"Saturation Even Harmonics", "0.000000"},
    {"Saturation Odd Harmonics", "0.000000"}, {"Saturation Fluctuation", "0.000000"},
    {"Hide Knob Overlay Text", "0.000000"}, {"Input Trim", "0.000000"}, {"Output Trim", "0.000000"},
    {"Force Mono Mode", "0.000000"}, {"Link Output to Input Trim", "0.000000"}, {"Online Update Check", "1.000000"},
    {"Clip Position", "0.000000"}, {"Mix", "100.000000"}};
  // The name is inserted unchanged, so callers pass it already in its stored single-byte form.
  std::string s = "<?xml version=\"1.0\" ?>\n"
                  "<PresetXMLTree version=\"1\">\n"
                  "    <PluginVendor>Kestrune</PluginVendor>\n"
                  "    <PluginName>Ombrelnogpu</PluginName>\n"
                  "    <PluginVersion>v1.3.7</PluginVersion>\n"
                  "    <Preset name=\"" + ansiName + "\">\n"
                  "        <Parameter>\n";
  for (const auto& p : kParams) s += std::string("            <Param name=\"") + p[0] + "\" val=\"" + p[1] + "\" />\n";
  s += "        </Parameter>\n"
       "    </Preset>\n"
       "</PresetXMLTree>\n";
  return s;
}

// A preset file holding the given Param lines.
std::string FileWith(const std::string& params, const std::string& presetName = "Three",
                     const std::string& vendor = "Kestrune")
{
  // A compact file without indentation; the vendor and preset name can be swapped in to build
  // rejected files.
  return "<?xml version=\"1.0\" ?>\n<PresetXMLTree version=\"1\">\n<PluginVendor>" + vendor +
         "</PluginVendor>\n<PluginName>Ombrelnogpu</PluginName>\n<PluginVersion>v1.3.7</PluginVersion>\n"
         "<Preset name=\"" + presetName + "\"><Parameter>\n" + params + "</Parameter></Preset>\n</PresetXMLTree>\n";
}

// Three values away from the defaults. Mix is not among the table-only parameters, as
// ArrayLoaderFillsTheFileAndTableDefaults shows.
const std::string kThreeParams = "<Param name=\"Saturation Mode\" val=\"2.000000\" />\n"
                                 "<Param name=\"Mix\" val=\"40.000000\" />\n"
                                 "<Param name=\"Input Trim\" val=\"-3.500000\" />\n";

TEST(PresetFiles, SaveGolden)
{
  struct Case
  {
    const char* utf8Name;
    const char* storedName;
  };
  // Each row pairs a UTF-8 name with its stored form; characters the code page holds are
  // converted, and the others become a question mark.
  const Case cases[] = {
    {"Caf\xC3\xA9", "Caf\xE9"},
    {"Snow \xE2\x98\x83 \xE6\x97\xA5 \xE2\x82\xAC", "Snow ? ? \x80"},
  };
  ScopedDataHome home;
  HostedPresetPlugin hosted;
  PresetTestPlugin& plugin = hosted.plugin();
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.utf8Name);
    const std::string path = plugin.mDataFolder + "/saved.kpf";
    // The saved text must equal the defaults file exactly: 40 lines, each ending in a bare line
    // feed.
    ASSERT_TRUE(plugin.SavePresetXML(plugin, path, c.utf8Name));
    const std::string text = ReadFile(path);
    EXPECT_EQ(text, DefaultsFile(c.storedName));
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 40);
    EXPECT_EQ(text.find('\r'), std::string::npos);

    // Read back, the name is UTF-8 again (as far as Windows-1252 holds it).
    std::string name;
    // With the fifth argument true, the load only checks the file and returns its name, as
    // ValidateOnlyChangesNothing shows.
    ASSERT_TRUE(plugin._LoadPresetXML(plugin, path, &name, false, true, false));
    EXPECT_EQ(name, os::AnsiToUtf8(c.storedName));
  }
  // The save replaced the file; nothing else is left in the folder.
  std::vector<std::string> entries;
  // Listing the folder proves that no temporary or extra file survived the save besides the
  // existing VST2 folder.
  for (const auto& e : std::filesystem::directory_iterator(plugin.mDataFolder))
    entries.push_back(e.path().filename().string());
  std::sort(entries.begin(), entries.end());
  EXPECT_EQ(entries, (std::vector<std::string>{"VST2", "saved.kpf"}));
}

TEST(PresetFiles, SaveFailsWithoutAFolder)
{
  ScopedDataHome home;
  HostedPresetPlugin hosted;
  PresetTestPlugin& plugin = hosted.plugin();
  // A failed save fills PresetSaveFailure with the path and the system's error text; with no data
  // folder, the path is empty and the reason says why.
  PresetSaveFailure failure;
  EXPECT_FALSE(plugin.SavePresetXML(plugin, plugin.mDataFolder + "/missing/x.kpf", "x", &failure));
  EXPECT_EQ(failure.mPath, plugin.mDataFolder + "/missing/x.kpf");
  EXPECT_EQ(failure.mReason, "No such file or directory");
  EXPECT_FALSE(plugin.SaveDefaultPresetXML(plugin, "", &failure));
  EXPECT_EQ(failure.mPath, "");
  EXPECT_EQ(failure.mReason, "There is no per-user data folder to save it in");
}

TEST(PresetFiles, LoadAppliesThreeParameters)
{
  ScopedDataHome home;
  HostedPresetPlugin hosted;
  PresetTestPlugin& plugin = hosted.plugin();
  const std::string path = plugin.mDataFolder + "/three.kpf";
  WriteFile(path, FileWith(kThreeParams, "Three &amp; more"));

  // State, host notices and reports are reset after setup, so only the load's effects are
  // measured.
  plugin.SetAllAwayFromDefaults();
  plugin.SetPresetName(0, "Before");
  const std::vector<double> before = plugin.Values();
  hosted.host.Host().Clear();
  plugin.mReports.clear();

  std::string name;
  // The name's entity is decoded on load.
  ASSERT_TRUE(plugin._LoadPresetXML(plugin, path, &name, false, false, false));
  EXPECT_EQ(name, "Three & more");

  const std::vector<double> after = plugin.Values();
  // File values are applied exactly, preset-table parameters missing from the file return to their
  // defaults, and every other parameter keeps its earlier value.
  for (int i = 0; i < plugin.NParams(); ++i)
  {
    SCOPED_TRACE(plugin.GetParam(i)->GetName());
    if (i == kSat_mode) EXPECT_EQ(after[i], 2.0);
    else if (i == kProc_mix) EXPECT_EQ(after[i], 40.0);
    else if (i == kProc_inputtrim) EXPECT_DOUBLE_EQ(after[i], -3.5);
    else if (IsPresetParam(kPresetParamTable, i)) EXPECT_EQ(after[i], plugin.GetParam(i)->GetDefault());
    else EXPECT_EQ(after[i], before[i]);
  }
  // Every parameter was reported once, so the mirrors follow; the host heard of the change.
  EXPECT_TRUE(plugin.ReportedAllAsPreset());
  // Cached members such as mSatMode and mMix follow because OnParamChange ran for every parameter,
  // and the host got exactly one preset notice.
  EXPECT_EQ(plugin.mSatMode, 2);
  EXPECT_EQ(plugin.mMix, 40.0);
  EXPECT_DOUBLE_EQ(plugin.mInputTrim, -3.5);
  EXPECT_EQ(plugin.mSatStages, 1);
  EXPECT_EQ(plugin.mMonMode, plugin.GetParam(kMon_mode)->Int());
  EXPECT_EQ(plugin.mRefVU, plugin.GetParam(kMeter_refVU)->Value());
  EXPECT_EQ(hosted.host.Host().PresetNotices(), 1);
  EXPECT_EQ(plugin.GetPresetName(0), "Three & more");
  // The slot holds the loaded state.
  iplug::IPreset slot;
  // The slot's chunk must decode to the same values, so a later slot restore gives back the loaded
  // state.
  ASSERT_TRUE(plugin.GetPresetCopy(0, slot));
  EXPECT_EQ(DecodeRecord(plugin, slot.mChunk), after);
}

TEST(PresetFiles, RejectedFilesChangeNothing)
{
  struct Case
  {
    const char* what;
    std::string text; // empty: no file
  };
  // The rejections are a lower-case vendor, a longer plug-in name, a truncated file, an extra
  // element, a leading comment, a byte-order mark, a Preset without a name and 2 MiB of trailing
  // spaces past the size limit. An empty text means no file is written.
  const Case cases[] = {
    {"missing file", ""},
    {"other vendor", FileWith(kThreeParams, "Three", "kestrune")},
    {"other plug-in", [] {
       std::string s = FileWith(kThreeParams);
       s.replace(s.find("Ombrelnogpu"), 11, "Ombrelnogpuu");
       return s;
     }()},
    {"broken XML", FileWith(kThreeParams).substr(0, 200)},
    {"foreign element after three Params", FileWith(kThreeParams + "<Other />\n")},
    {"comment before the first Param", FileWith("<!-- c -->" + kThreeParams)},
    {"byte-order mark", "\xEF\xBB\xBF" + FileWith(kThreeParams)},
    {"no Preset name", [] {
       std::string s = FileWith(kThreeParams);
       s.replace(s.find("name=\"Three\""), 12, "id=\"Three\"");
       return s;
     }()},
    {"larger than any preset", FileWith(kThreeParams) + std::string(size_t{2} << 20, ' ')},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.what);
    // Each case gets a fresh data home and plug-in, so an earlier case cannot leave files or state
    // behind.
    ScopedDataHome home;
    HostedPresetPlugin hosted;
    PresetTestPlugin& plugin = hosted.plugin();
    const std::string path = plugin.mDataFolder + "/bad.kpf";
    if (!c.text.empty()) WriteFile(path, c.text);

    plugin.SetAllAwayFromDefaults();
    plugin.SetPresetName(0, "Before");
    iplug::IPreset slotBefore;
    plugin.GetPresetCopy(0, slotBefore);
    const std::vector<double> before = plugin.Values();
    hosted.host.Host().Clear();
    plugin.mReports.clear();

    std::string name = "untouched";
    // Both the applying and the checking load must fail, and the values, reports, notices, slot
    // name, slot chunk and output name must all stay as they were.
    EXPECT_FALSE(plugin._LoadPresetXML(plugin, path, &name, false, false, false));
    EXPECT_FALSE(plugin._LoadPresetXML(plugin, path, &name, false, true, false));
    EXPECT_EQ(plugin.Values(), before);
    EXPECT_TRUE(plugin.mReports.empty());
    EXPECT_EQ(hosted.host.Host().PresetNotices(), 0);
    iplug::IPreset slotAfter;
    plugin.GetPresetCopy(0, slotAfter);
    EXPECT_STREQ(slotAfter.mName, "Before");
    EXPECT_TRUE(slotAfter.mChunk.IsEqual(slotBefore.mChunk));
    EXPECT_EQ(name, "untouched");
  }
}

TEST(PresetFiles, ValidateOnlyChangesNothing)
{
  ScopedDataHome home;
  HostedPresetPlugin hosted;
  PresetTestPlugin& plugin = hosted.plugin();
  const std::string path = plugin.mDataFolder + "/three.kpf";
  WriteFile(path, FileWith(kThreeParams));
  plugin.SetAllAwayFromDefaults();
  const std::vector<double> before = plugin.Values();
  const std::string slotName = plugin.GetPresetName(0);

  std::string name;
  // Validating returns the preset name but changes no value, slot name or report.
  EXPECT_TRUE(plugin._LoadPresetXML(plugin, path, &name, false, true, false));
  EXPECT_EQ(name, "Three");
  EXPECT_EQ(plugin.Values(), before);
  EXPECT_EQ(plugin.GetPresetName(0), slotName);
  EXPECT_TRUE(plugin.mReports.empty());
}

TEST(PresetFiles, ArrayLoaderFillsTheFileAndTableDefaults)
{
  ScopedDataHome home;
  HostedPresetPlugin hosted;
  PresetTestPlugin& plugin = hosted.plugin();
  const std::string path = plugin.mDataFolder + "/three.kpf";
  WriteFile(path, FileWith(kThreeParams, "Caf\xE9"));

  // The array starts at 7.0 everywhere so untouched entries stand out; the name comes back
  // converted from the stored single-byte form to UTF-8.
  std::vector<double> values(kNumParams, 7.0);
  std::string name;
  ASSERT_TRUE(plugin.LoadPresetXML2ParamArray(plugin, path, values.data(), &name, false));
  EXPECT_EQ(name, "Caf\xC3\xA9");
  for (int i = 0; i < kNumParams; ++i)
  {
    SCOPED_TRACE(i);
    if (i == kSat_mode) EXPECT_EQ(values[i], 2.0);
    else if (i == kProc_mix) EXPECT_EQ(values[i], 40.0);
    else if (i == kProc_inputtrim) EXPECT_EQ(values[i], -3.5);
    else if (IsPresetParam(kPresetParamTable, i)) EXPECT_EQ(values[i], plugin.GetParam(i)->GetDefault());
    else EXPECT_EQ(values[i], 7.0);
  }

  // Only the table's parameters when asked.
  std::fill(values.begin(), values.end(), 7.0);
  // With the last argument true, only the table's parameters are written, so Mix keeps 7.0 even
  // though the file has it.
  ASSERT_TRUE(plugin.LoadPresetXML2ParamArray(plugin, path, values.data(), &name, true));
  EXPECT_EQ(values[kSat_mode], 2.0);
  EXPECT_EQ(values[kProc_mix], 7.0);

  // A rejected file leaves the array alone.
  WriteFile(path, FileWith(kThreeParams + "<Other />"));
  std::fill(values.begin(), values.end(), 7.0);
  // A file with an extra element is rejected before any entry is written.
  EXPECT_FALSE(plugin.LoadPresetXML2ParamArray(plugin, path, values.data(), &name, false));
  EXPECT_EQ(values, std::vector<double>(kNumParams, 7.0));
}

// A default saved by one instance in the VST2 format folder is loaded when the next instance is
// built, including mirrors such as mGUIScale, while the slot name stays Init.
TEST(DefaultPreset, SavedDefaultStartsTheNextInstance)
{
  ScopedDataHome home;
  std::vector<double> saved;
  {
    HostedPresetPlugin first;
    PresetTestPlugin& plugin = first.plugin();
    plugin.SetAllAwayFromDefaults();
    // 1.75 differs from the default scale of 1, so the second instance shows it actually read the
    // file.
    plugin.GetParam(kGUI_scale)->Set(1.75);
    saved = plugin.Values();
    ASSERT_TRUE(plugin.SaveDefaultPresetXML(plugin, plugin.mFormatDataFolder));
    EXPECT_TRUE(std::filesystem::exists(home.DataFolder() + "/VST2/default.kpf"));
  }
  HostedPresetPlugin second;
  PresetTestPlugin& plugin = second.plugin();
  EXPECT_EQ(plugin.Values(), saved);
  EXPECT_EQ(plugin.mGUIScale, 1.75);
  EXPECT_EQ(plugin.GetPresetName(0), "Init");
  iplug::IPreset slot;
  ASSERT_TRUE(plugin.GetPresetCopy(0, slot));
  EXPECT_EQ(DecodeRecord(plugin, slot.mChunk), saved);
}

TEST(DefaultPreset, MissingOrRejectedFileGivesTheBuiltInDefaults)
{
  // An empty text writes no file, while a lone unclosed root element is written and must be
  // rejected; either way the built-in defaults and the name Init remain.
  for (const char* text : {"", "<PresetXMLTree>"})
  {
    ScopedDataHome home;
    if (*text)
    {
      std::filesystem::create_directories(home.DataFolder() + "/VST2");
      WriteFile(home.DataFolder() + "/VST2/default.kpf", text);
    }
    HostedPresetPlugin hosted;
    PresetTestPlugin& plugin = hosted.plugin();
    for (int i = 0; i < plugin.NParams(); ++i) EXPECT_EQ(plugin.GetParam(i)->Value(), plugin.GetParam(i)->GetDefault());
    EXPECT_EQ(plugin.GetPresetName(0), "Init");
  }
}

// Without a data home, the format folder is empty and the default load and save both fail. No file
// appears at the root path that an empty folder plus /default.kpf would name.
TEST(DefaultPreset, NoDataFolderReadsAndWritesNothing)
{
  testsupport::ScopedNoDataHome noHome;
  HostedPresetPlugin hosted;
  PresetTestPlugin& plugin = hosted.plugin();
  EXPECT_EQ(plugin.mFormatDataFolder, "");
  EXPECT_FALSE(plugin.LoadDefaultPresetXML(plugin, plugin.mFormatDataFolder));
  EXPECT_FALSE(plugin.SaveDefaultPresetXML(plugin, plugin.mFormatDataFolder));
  EXPECT_FALSE(std::filesystem::exists("/default.kpf"));
}
} // namespace
