#include "tools/render/Renderer.h"

#include <gtest/gtest.h>

namespace
{
// Values typed for --set: accepted ones show as the plug-in displays them; refused ones change
// nothing and the message names what the parameter takes.
TEST(Renderer, SetsParametersByHostNameAndCheckedValue)
{
  render::Renderer r(48000.0, 128, 2);
  ASSERT_TRUE(r.IsReady()) << r.Error();
  struct Case
  {
    const char* name;
    const char* text;
    int index; // -1: no such parameter
    bool accepted;
    const char* expect; // the display afterwards, or a part of the message
  };
  const Case cases[] = {
    {"Saturation Mode", "crisp", 17, true, "crisp"},
    {"Saturation Mode", "WARM", 17, true, "warm"}, // any case
    {"Saturation Mode", "3", 17, true, "classic"}, // an index
    {"Clip Ceiling", "-6", 5, true, "-6.0"},
    {"Clip Ceiling", "-60", 5, true, "-60.0"},
    {"Mix", "Dry", 29, true, "dry"},
    {"Mix", "37", 29, true, "37"},
    {"Saturation Stages", "5", 18, true, "5"},
    {"Input Trim", "-6.5 dB", 23, true, "-6.5"},
    {"OS Off/2x/4x", "4x", 2, true, "4x"},
    {"Saturation Stages", "99", 18, false, "1 to 5"},
    {"Saturation Stages", "0", 18, false, "1 to 5"},
    {"Saturation Stages", "2.5", 18, false, "whole number"},
    {"Mix", "150", 29, false, "0 to 100 %"},
    {"Mix", "-1", 29, false, "0 to 100 %"},
    {"Clip Ceiling", "6", 5, false, "-60 to 0"},
    {"Input Trim", "inf", 23, false, "-24 to 24 dB"},
    {"Saturation Mode", "fuzzy", 17, false, "clean, warm, crisp, classic"},
    {"Saturation Mode", "4", 17, false, "0 to 3"},
    {"Saturation Mode", "1.5", 17, false, "0 to 3"},
    {"OS Off/2x/4x", "8x", 2, false, "off, 2x, 4x"},
    {"No Such Knob", "1", -1, false, "No Such Knob"},
    {"mix", "50", 29, true, "50"}, // names in any case
    {"clip ceiling", "-3dB", 5, true, "-3.0"}, // with the unit
    {"Mixer", "50", -1, false, "--list-params"},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(std::string(c.name) + "=" + c.text);
    const std::string before = c.index >= 0 ? r.Instance().ParamDisplay(c.index) : "";
    std::string error;
    EXPECT_EQ(r.Set(c.name, c.text, error), c.accepted) << error;
    const std::string after = c.index >= 0 ? r.Instance().ParamDisplay(c.index) : "";
    if (c.accepted)
    {
      EXPECT_EQ(after, c.expect);
    }
    else
    {
      EXPECT_NE(error.find(c.expect), std::string::npos) << error;
      EXPECT_EQ(after, before);
    }
  }
  EXPECT_GT(r.Latency(), 0); // 4x was set
}

TEST(Renderer, MissingLibraryIsReported)
{
  render::Renderer r(48000.0, 128, 2, "/nonexistent/Ombrelnogpu-vst2.so");
  EXPECT_FALSE(r.IsReady());
  EXPECT_FALSE(r.Error().empty());
  std::string error;
  EXPECT_FALSE(r.Set("Mix", "0", error));
}
} // namespace
