#include "tools/render/Renderer.h"

#include <gtest/gtest.h>

namespace
{
TEST(Renderer, SetsParametersByHostNameAndText)
{
  render::Renderer r(48000.0, 128, 2);
  ASSERT_TRUE(r.IsReady()) << r.Error();
  vst2host::Vst2Instance& plug = r.Instance();
  std::string error;
  struct Case
  {
    const char* name;
    const char* text;
    int index;
    const char* display;
  };
  const Case cases[] = {
    {"Saturation Mode", "crisp", 17, "crisp"},
    {"Saturation Mode", "WARM", 17, "warm"}, // any case
    {"Saturation Mode", "3", 17, "classic"}, // an index
    {"Clip Ceiling", "-6", 5, "-6.0"},
    {"Clip Ceiling", "-60", 5, "-60.0"},
    {"Mix", "Dry", 29, "dry"},
    {"Mix", "37", 29, "37"},
    {"Saturation Stages", "5", 18, "5"},
    {"Input Trim", "-6.5 dB", 23, "-6.5"},
    {"OS Off/2x/4x", "4x", 2, "4x"},
  };
  for (const auto& c : cases)
  {
    EXPECT_TRUE(r.Set(c.name, c.text, error)) << c.name << "=" << c.text << ": " << error;
    EXPECT_EQ(plug.ParamDisplay(c.index), c.display) << c.name << "=" << c.text;
  }
  EXPECT_GT(r.Latency(), 0);
}

TEST(Renderer, BadValuesChangeNothingAndNameTheValidOnes)
{
  render::Renderer r(48000.0, 128, 2);
  ASSERT_TRUE(r.IsReady()) << r.Error();
  struct Case
  {
    const char* name;
    const char* text;
    int index;
    const char* mustName; // in the message
  };
  const Case cases[] = {
    {"Saturation Stages", "99", 18, "1 to 5"},
    {"Saturation Stages", "0", 18, "1 to 5"},
    {"Saturation Stages", "2.5", 18, "whole number"},
    {"Mix", "150", 29, "0 to 100 %"},
    {"Mix", "-1", 29, "0 to 100 %"},
    {"Clip Ceiling", "6", 5, "-60 to 0"},
    {"Input Trim", "inf", 23, "-24 to 24 dB"},
    {"Saturation Mode", "fuzzy", 17, "clean, warm, crisp, classic"},
    {"Saturation Mode", "4", 17, "0 to 3"},
    {"Saturation Mode", "1.5", 17, "0 to 3"},
    {"OS Off/2x/4x", "8x", 2, "off, 2x, 4x"},
    {"No Such Knob", "1", -1, "No Such Knob"},
    {"mix", "50", -1, "--list-params"}, // names are exact
  };
  for (const auto& c : cases)
  {
    const std::string before = c.index >= 0 ? r.Instance().ParamDisplay(c.index) : "";
    std::string error;
    EXPECT_FALSE(r.Set(c.name, c.text, error)) << c.name << "=" << c.text;
    EXPECT_NE(error.find(c.mustName), std::string::npos) << error;
    if (c.index >= 0)
    {
      EXPECT_EQ(r.Instance().ParamDisplay(c.index), before) << c.name;
    }
  }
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
