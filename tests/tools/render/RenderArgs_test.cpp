/*
 * Checks ParseArgs against command lines it must accept, with the fields and defaults they fill
 * in, and against ones it must refuse with a non-empty message.
 */
#include "tools/render/RenderArgs.h"

#include <gtest/gtest.h>

namespace
{
using render::Action;
using render::ParseArgs;
using render::RenderArgs;

TEST(RenderArgs, AcceptsTheDocumentedForms)
{
  RenderArgs a;
  std::string error;
  // The signal name comes back lowercased ("Sweep" becomes "sweep"). Each --set is split at '='
  // into a name and a value pair, kept in order.
  ASSERT_TRUE(ParseArgs({"--signal", "Sweep", "out.wav", "--set", "Saturation Mode=warm", "--set", "Clip Ceiling=-6",
                         "--rate", "44100", "--block", "64", "--no-align", "--quiet", "--format", "w64", "--subtype",
                         "pcm_16"},
                        a, error))
    << error;
  EXPECT_EQ(a.action, Action::kRender);
  EXPECT_EQ(a.signal, "sweep");
  EXPECT_EQ(a.input, "");
  EXPECT_EQ(a.output, "out.wav");
  ASSERT_EQ(a.settings.size(), 2u);
  EXPECT_EQ(a.settings[0].first, "Saturation Mode");
  EXPECT_EQ(a.settings[0].second, "warm");
  EXPECT_EQ(a.settings[1].second, "-6");
  EXPECT_EQ(a.rate, 44100.0);
  EXPECT_EQ(a.block, 64);
  EXPECT_FALSE(a.align);
  EXPECT_TRUE(a.quiet);
  EXPECT_EQ(a.format, "w64");
  EXPECT_EQ(a.subtype, "pcm_16");

  // "-" is standard input, a file like any other for the parser.
  RenderArgs d;
  // Two positionals are the input and the output. Left out, the block is 512, alignment and the
  // default preset are on, and quiet is off.
  ASSERT_TRUE(ParseArgs({"-", "out.flac"}, d, error)) << error;
  EXPECT_EQ(d.input, "-");
  EXPECT_EQ(d.block, 512);
  EXPECT_TRUE(d.align);
  EXPECT_FALSE(d.quiet);
  EXPECT_TRUE(d.defaultPreset);
  EXPECT_EQ(d.preset, "");

  RenderArgs p;
  // --list-params needs no files and still collects --preset and --set.
  ASSERT_TRUE(ParseArgs({"--list-params", "--preset", "warm.kpf", "--no-default-preset", "--set", "Mix=50"}, p, error))
    << error;
  EXPECT_EQ(p.action, Action::kListParams);
  EXPECT_EQ(p.preset, "warm.kpf");
  EXPECT_FALSE(p.defaultPreset);
  EXPECT_EQ(p.settings.size(), 1u);
  RenderArgs fast;
  // 1536000 Hz is the highest accepted rate; 1536001 is refused below.
  ASSERT_TRUE(ParseArgs({"--signal", "sine", "o.wav", "--rate", "1536000"}, fast, error)) << error;
  EXPECT_EQ(fast.rate, 1536000.0);

  for (const auto& [args, action] : std::vector<std::pair<std::vector<std::string>, Action>>{
         {{"--help"}, Action::kHelp}, {{"-h"}, Action::kHelp}, {{"--list-params"}, Action::kListParams}})
  {
    RenderArgs h;
    ASSERT_TRUE(ParseArgs(args, h, error)) << args[0];
    EXPECT_EQ(h.action, action) << args[0];
  }
}

TEST(RenderArgs, RejectsBadInputWithAMessage)
{
  // Rows refused: no output, three positionals, a --block that is missing, zero, suffixed or over
  // 65536, a rate that is nan, negative, fractional or too high, --rate with an input file, a
  // --set with no '=' or an empty name, unknown options, an unknown signal, and --signal given two
  // files.
  const std::vector<std::vector<std::string>> bad = {
    {},
    {"in.wav"},
    {"a", "b", "c"},
    {"a", "b", "--block"},
    {"a", "b", "--block", "0"},
    {"a", "b", "--block", "12x"},
    {"a", "b", "--block", "65537"},
    {"--signal", "sine", "b", "--rate", "nan"},
    {"--signal", "sine", "b", "--rate", "-48000"},
    {"--signal", "sine", "b", "--rate", "48000.5"},
    {"--signal", "sine", "b", "--rate", "1536001"},
    {"a", "b", "--preset"},
    {"a", "b", "--rate", "44100"}, // a file plays at its own rate
    {"a", "b", "--set", "NoEquals"},
    {"a", "b", "--set", "=5"},
    {"a", "b", "--gain", "3"},
    {"a", "b", "-x"},
    {"--signal", "square", "b"},
    {"--signal", "sine", "a", "b"},
  };
  for (const auto& args : bad)
  {
    RenderArgs a;
    std::string error;
    // The argument count stands in for the row in the failure message.
    EXPECT_FALSE(ParseArgs(args, a, error)) << args.size();
    EXPECT_FALSE(error.empty());
  }
}
} // namespace
