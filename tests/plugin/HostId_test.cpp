/*
 * Tests host identification from product names, and the display names of host ids. IdentifyHost
 * gets names in varied case, names that contain another host's keyword, an empty name and
 * non-ASCII bytes. A second test pins the 255-byte window in which keywords are found.
 * GetHostDisplayName must overwrite whatever string it is given, and a plugin instance must report
 * the id and version passed to SetHost.
 */
#include "plugin/HostId.h"
#include "plugin/Ombrelnogpu.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
struct NameCase
{
  std::string name;
  EHostId expected;
};

TEST(IdentifyHost, MapsProductNamesInTestOrder)
{
  // Names with two keywords fix which test wins. "Reaper standalone" gives Reaper, "VST Live" is
  // not Ableton Live, "Tracktion Waveform 12" is Tracktion rather than Waveform, and "WaveLab
  // Elements" is neither Wavelab nor Element.
  const NameCase cases[] = {
    {"ProTools", kHostProtools},
    {"REAPER", kHostReaper},
    {"Reaper x64", kHostReaper},
    {"VST Live", kHostVSTLive},  // also holds "live"
    {"Steinberg VST Live Pro", kHostVSTLive},
    {"Ableton Live 11 Suite", kHostAbletonLive},
    {"WaveLab Elements 11", kHostWavelabElements},
    {"WaveLab Pro 11", kHostWavelab},
    {"Element", kHostKushviewElement},
    {"KV_ElementFX", kHostKushviewElement},
    {"Tracktion Waveform 12", kHostTracktion},
    {"Waveform 12", kHostWaveform},
    {"iZotope VST3 Host", kHostIzotopeVST3Host},
    {"iZotope RX 10", kHostIzotopeRX},
    {"Reaper standalone", kHostReaper},
    {"Standalone", kHostStandalone},
    {"www.example.com", kHostWWW},
    {"Fruity Wrapper", kHostFLStudio},
    {"PreSonus Studio One 6", kHostStudioOne},
    {"Blue Cat's VST Host", kHostBlueCatVstHost},
    {"Cantabile 3", kHostCantabile3},
    {"Cubase", kHostCubase},
    {"", kHostUnknown},
    {"Some Other DAW", kHostUnknown},
    // Only A to Z are lowered; other bytes pass unchanged and match nothing by accident.
    {"\xC3\x84pfel", kHostUnknown},
  };
  for (const auto& c : cases) EXPECT_EQ(IdentifyHost(c.name.c_str()), c.expected) << '"' << c.name << '"';
}

TEST(IdentifyHost, OnlyTheFirst255BytesTakePart)
{
  // "reaper" ends at byte 255: still seen.
  EXPECT_EQ(IdentifyHost((std::string(249, 'x') + "REAPER").c_str()), kHostReaper);
  // One byte later it is cut.
  EXPECT_EQ(IdentifyHost((std::string(250, 'x') + "REAPER").c_str()), kHostUnknown);
  // A match that starts after byte 255 is never seen, however long the name.
  EXPECT_EQ(IdentifyHost((std::string(300, 'x') + "reaper").c_str()), kHostUnknown);
  // 255 padding bytes put the start of "reaper" at byte 256, just outside the window.
  EXPECT_EQ(IdentifyHost((std::string(255, 'x') + "reaper").c_str()), kHostUnknown);
}

TEST(GetHostDisplayName, NamesKnownIdsAndUnknownOtherwise)
{
  // Ids on both sides of the known range, including 0 and 62, give "Unknown".
  const std::pair<int, const char*> cases[] = {
    {-1, "Unknown"},          {0, "Unknown"},          {62, "Unknown"},       {-7, "Unknown"},
    {1, "Reaper"},            {2, "Protools"},         {9, "Ableton Live"},   {24, "Standalone"},
    {31, "Wavelab"},          {32, "Wavelab Elements"}, {35, "WWW"},          {51, "Kushview Element"},
    {57, "VST Live"},         {61, "Cantabile 3"},
  };
  for (const auto& [id, expected] : cases)
  {
    // The string starts non-empty, so the check shows that it is replaced rather than appended to
    // or left alone.
    std::string name = "previous";
    GetHostDisplayName(static_cast<EHostId>(id), name);
    EXPECT_EQ(name, expected) << id;
  }
}
TEST(IdentifyHost, IsWhatTheFrameworkStoresForTheInstance)
{
  Ombrelnogpu plugin{iplug::InstanceInfo{}};
  // Before SetHost, a fresh instance reports kHostUnidentified, a value apart from the
  // kHostUnknown that IdentifyHost returns.
  EXPECT_EQ(plugin.GetHost(), kHostUnidentified);
  plugin.SetHost("Ableton Live 11 Suite", 0x0B0000);
  EXPECT_EQ(plugin.GetHost(), kHostAbletonLive);
  // The version passes through unchanged.
  EXPECT_EQ(plugin.GetHostVersion(), 0x0B0000);
}
} // namespace
