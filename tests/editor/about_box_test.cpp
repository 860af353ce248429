/*
 * Checks the About text built from AboutFacts, the About box that the plug-in menu opens, and the
 * version-check page that the menu opens. AboutText is compared with whole expected strings for
 * fixed facts, then checked for this build's own format and architecture. The box tests drive a
 * real EditorSession and show that a menu pick only queues the box, which appears on the next idle
 * tick. The version-check tests read the harness services' openedUrls list, which stays empty
 * while offline.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "EditorFixture.h"
#include "editor/AboutText.h"
#include "tests/support/TargetArch.h"
#include "platform/iplug/graphics/IMessageBoxControl.h"

using namespace iplug::igraphics;

namespace
{
// Every AboutText ends with this fixed tail, and the first test compares whole strings, so a
// change here must match the text exactly.
const char* const kTrademarks = "\nTrademarks:\nVST/VST3: Steinberg Media Technologies GmbH\nAAX: Avid Technology Inc.\n"
                                "AU: Apple Inc.\n";

TEST(AboutText, PerFormatAndArchitecture)
{
  struct Case
  {
    AboutFacts facts;
    std::string middle;
  };
  // Worked delay: 389 samples at 44100 Hz is 8.82 ms, printed to one decimal as 8.8, and 0 samples
  // gives 0.0. The sample rate is printed with two decimals and the block size as a whole number
  // of samples.
  const Case cases[] = {
    {{{"Oct  6 2024", "11:10:26", "AAX", "x64"}, "Protools", 2, 2, 2, 2, 0, 48000.0, 512},
     "Build date: Oct  6 2024\nBuild time: 11:10:26\n\nFormat: AAX x64 (INTEL, CAIRO, CPU)\nHost: Protools\n"
     "Channels: 2-2 (2-2)\nPlugin delay: 0 smp (0.0 ms)\nSample Rate: 48000.00 Hz\nBlock Size: 512 smp\n"},
    {{{"Oct  6 2024", "11:09:55", "VST2", "x86"}, "Reaper", 1, 1, 2, 2, 389, 44100.0, 256},
     "Build date: Oct  6 2024\nBuild time: 11:09:55\n\nFormat: VST2 x86 (INTEL, CAIRO, CPU)\nHost: Reaper\n"
     "Channels: 1-1 (2-2)\nPlugin delay: 389 smp (8.8 ms)\nSample Rate: 44100.00 Hz\nBlock Size: 256 smp\n"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AboutText(c.facts),
              "Manufacturer: Kestrune\nPlugin name: Ombrelnogpu\nVersion: 1.3.7\n" + c.middle + kTrademarks);
}

// The facts this library was built with: "x86" in the 32-bit build, "x64" in the 64-bit one.
TEST(AboutText, ThisBuildNamesItsFormatAndArchitecture)
{
  AboutFacts facts;
  facts.build = ThisBuild();
  const std::string text = AboutText(facts);
  // Uses find instead of equality because the real build's date and time vary from build to build.
  EXPECT_NE(text.find(std::string("\nFormat: VST2 ") + kTargetArch + " (INTEL, CAIRO, CPU)\n"), std::string::npos)
    << text;
}

TEST(AboutBox, FromARealInstanceAfterTheNextTick)
{
  struct Case
  {
    const char* host; // null: unidentified
    const char* shown;
  };
  // An identified host is shown in the text's own spelling, so "REAPER" becomes "Reaper". A null
  // host leaves the harness unidentified, which shows "Unknown".
  for (const Case& c : {Case{"REAPER", "Host: Reaper"}, Case{nullptr, "Host: Unknown"}})
  {
    SCOPED_TRACE(c.shown);
    EditorSession s;
    if (c.host) s.Host().Identify(c.host);
    // The item is picked twice before any tick. The OK check below then proves that both requests
    // together produced only one box.
    PickPluginMenuItem(s, 2);
    PickPluginMenuItem(s, 2);
    EXPECT_TRUE(MessageBoxLines(s).empty()) << "nothing before the tick";
    s.Host().IdleTick();
    const std::vector<std::string> lines = MessageBoxLines(s);
    // The lines sit at fixed positions: 0 manufacturer, 3 build date, 4 build time, 6 format and 7
    // host, with a blank line at 5.
    ASSERT_GE(lines.size(), 17u);
    EXPECT_EQ(s.UI().GetMessageBoxControl()->Caption(), "About");
    EXPECT_EQ(lines[0], "Manufacturer: Kestrune");
    EXPECT_TRUE(std::regex_match(lines[3], std::regex("Build date: [A-Z][a-z]{2} [ 0-9][0-9] [0-9]{4}")));
    EXPECT_TRUE(std::regex_match(lines[4], std::regex("Build time: [0-9]{2}:[0-9]{2}:[0-9]{2}")));
    EXPECT_EQ(lines[6], std::string("Format: VST2 ") + kTargetArch + " (INTEL, CAIRO, CPU)");
    EXPECT_EQ(lines[7], c.shown);
    if (c.host)
    {
      s.Host().DrawFrame();
      // A PNG is written only for the identified-host case, so each run renders one image.
      EXPECT_TRUE(s.Host().WritePNG(RenderDir("menus") + "/about-vst2.png", 1.f));
    }
    // OK closes it, and the two picks showed one box.
    const IRECT ok = s.UI().GetMessageBoxControl()->ButtonRect(0);
    s.Host().Click(ok.MW(), ok.MH());
    EXPECT_FALSE(s.UI().MessageBoxOpen());
    // A further tick keeps the box closed, so no second queued request reopens it.
    s.Host().IdleTick();
    EXPECT_FALSE(s.UI().MessageBoxOpen());
  }
}

// The request arrives as a UI change while no editor exists. It is not kept for later, so opening
// the editor and ticking shows nothing.
TEST(AboutBox, RequestWithTheEditorClosedDoesNothing)
{
  EditorSession s(nullptr, false);
  s.Plugin().OnParamChange(kAct_about, iplug::kUI, -1);
  s.Host().IdleTick();
  s.Open();
  s.Host().IdleTick();
  EXPECT_FALSE(s.UI().MessageBoxOpen());
}

TEST(VersionCheckPage, OpensOnlyOnline)
{
  for (bool online : {true, false})
  {
    SCOPED_TRACE(online);
    EditorSession s;
    s.Host().Services().online = online;
    // Item 6 opens the version-check page only at the next tick, and only when the services report
    // online. No message box appears in either case.
    PickPluginMenuItem(s, 6);
    EXPECT_TRUE(s.Host().Services().openedUrls.empty());
    s.Host().IdleTick();
    const std::vector<std::string> expected = {"https://kestrune.example/productversioncheck?product=Ombrel&version=1.3.7"};
    EXPECT_EQ(s.Host().Services().openedUrls, online ? expected : std::vector<std::string>{});
    EXPECT_FALSE(s.UI().MessageBoxOpen());
  }
}

// The page is built from the address it is given; the "nogpu" ending comes off the name only.
TEST(VersionCheckPage, AddressAndProductKeyFromTheArguments)
{
  struct Case
  {
    const char* name;
    const char* expected;
  };
  const Case cases[] = {
    {"Ombrelnogpu", "https://other.example/productversioncheck?product=Ombrel&version=2.0"},
    {"nogpu", "https://other.example/productversioncheck?product=&version=2.0"},
    {"gpu", "https://other.example/productversioncheck?product=gpu&version=2.0"},
    {"Ombrelnogpux", "https://other.example/productversioncheck?product=Ombrelnogpux&version=2.0"},
  };
  // Only a trailing "nogpu" is cut from the name: "nogpu" leaves an empty product, "gpu" is kept
  // as is, and "Ombrelnogpux" keeps its full name because the ending is not last.
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    EditorSession s;
    bool shown = true;
    // Runs on the UI thread. The call returns false in every row even though a URL opens each
    // time.
    s.Host().OnUIThread([&] { shown = s.Plugin().OpenVersionCheckPage(c.name, "2.0", "https://other.example"); });
    EXPECT_FALSE(shown);
    EXPECT_EQ(s.Host().Services().openedUrls, std::vector<std::string>{c.expected});
  }
}
} // namespace
