// The about box of the AAX build, with the instance started the way our AAX host starts it.

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "platform/iplug/graphics/IMessageBoxControl.h"
#include "tests/editor/EditorFixture.h"
#include "tests/plugin/aax/AAXTestHost.h"
#include "tests/support/TargetArch.h"

namespace
{
TEST(AAXAboutBox, NamesTheFormatAndProTools)
{
  EditorSession s(nullptr, false);
  aaxtest::RecordingController controller;
  controller.rate = 48000.0;
  // The controller is initialised before the editor opens, so the host and sample-rate lines come
  // from it.
  ASSERT_EQ(s.Plugin().Initialize(&controller), AAX_SUCCESS);
  s.Open();
  // Item 2 of the plug-in menu opens the about box, which appears after one idle tick.
  PickPluginMenuItem(s, 2);
  s.Host().IdleTick();
  const std::vector<std::string> lines = MessageBoxLines(s);
  // 17 lines: three name lines, the build date and time, then the twelve in rest.
  ASSERT_EQ(lines.size(), 17u);
  EXPECT_EQ(s.UI().GetMessageBoxControl()->Caption(), "About");
  // The date and time change with every build, so only their layout is checked; the date allows a
  // day padded with a space.
  EXPECT_TRUE(std::regex_match(lines[3], std::regex("Build date: [A-Z][a-z]{2} [ 0-9][0-9] [0-9]{4}"))) << lines[3];
  EXPECT_TRUE(std::regex_match(lines[4], std::regex("Build time: [0-9]{2}:[0-9]{2}:[0-9]{2}"))) << lines[4];
  const std::vector<std::string> rest = {"",
                                         std::string("Format: AAX ") + kTargetArch + " (INTEL, CAIRO, CPU)",
                                         "Host: Protools",
                                         "Channels: 2-2 (2-2)",
                                         "Plugin delay: 0 smp (0.0 ms)",
                                         "Sample Rate: 48000.00 Hz",
                                         "Block Size: 512 smp",
                                         "",
                                         "Trademarks:",
                                         "VST/VST3: Steinberg Media Technologies GmbH",
                                         "AAX: Avid Technology Inc.",
                                         "AU: Apple Inc."};
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 3),
            (std::vector<std::string>{"Manufacturer: Kestrune", "Plugin name: Ombrelnogpu", "Version: 1.3.7"}));
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 5, lines.end()), rest);
  // The drawn frame is written as a PNG at scale 1 into the menus render directory.
  s.Host().DrawFrame();
  EXPECT_TRUE(s.Host().WritePNG(RenderDir("menus") + "/about-aax.png", 1.f));
}
} // namespace
