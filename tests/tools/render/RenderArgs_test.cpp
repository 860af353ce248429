#include "tools/render/RenderArgs.h"

#include <gtest/gtest.h>

namespace
{
using render::ParseArgs;
using render::RenderArgs;

TEST(RenderArgs, AcceptsTheDocumentedForms)
{
  RenderArgs a;
  std::string error;
  ASSERT_TRUE(ParseArgs({"-", "out.wav", "--set", "Saturation Mode=warm", "--set", "Clip Ceiling=-6", "--rate",
                         "44100", "--block", "64"},
                        a, error))
    << error;
  EXPECT_EQ(a.input, "-");
  EXPECT_EQ(a.output, "out.wav");
  ASSERT_EQ(a.settings.size(), 2u);
  EXPECT_EQ(a.settings[0].first, "Saturation Mode");
  EXPECT_EQ(a.settings[0].second, "warm");
  EXPECT_EQ(a.settings[1].second, "-6");
  EXPECT_EQ(a.rate, 44100.0);
  EXPECT_EQ(a.block, 64);

  RenderArgs d;
  ASSERT_TRUE(ParseArgs({"in.flac", "out.flac"}, d, error));
  EXPECT_EQ(d.block, 512);
  EXPECT_EQ(d.rate, 0.0);
}

TEST(RenderArgs, RejectsBadInputWithAMessage)
{
  const std::vector<std::vector<std::string>> bad = {
    {},
    {"in.wav"},
    {"a", "b", "c"},
    {"a", "b", "--block"},
    {"a", "b", "--block", "0"},
    {"a", "b", "--block", "12x"},
    {"a", "b", "--block", "99999999999"},
    {"a", "b", "--rate", "nan"},
    {"a", "b", "--rate", "-48000"},
    {"a", "b", "--set", "NoEquals"},
    {"a", "b", "--set", "=5"},
    {"a", "b", "--gain", "3"},
  };
  for (const auto& args : bad)
  {
    RenderArgs a;
    std::string error;
    EXPECT_FALSE(ParseArgs(args, a, error)) << args.size();
    EXPECT_FALSE(error.empty());
  }
}
} // namespace
