// --list-params and --help as a user reads them.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/tools/render/RunTool.h"
#include "tools/render/PluginParameters.h"

namespace
{
using rendertest::RunTool;

// Splits on newlines. A trailing newline adds no empty last line, and a last line without one is
// still kept.
std::vector<std::string> Lines(const std::string& text)
{
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(ListParams, EveryHostParameterWithTheTextsOfThePlugin)
{
  const auto run = RunTool({"--list-params"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto lines = Lines(run.out);
  // The plug-in's own table, from an instance of the plug-in core.
  const render::PluginParameters& table = render::PluginParameters::Get();
  // 30 parameters, plus the heading and the closing line, make the 32 lines checked next.
  ASSERT_EQ(table.Count(), 30);
  ASSERT_EQ(lines.size(), 32u); // a heading, one line per parameter, where the start values come from
  EXPECT_EQ(lines.back(), "(starting from the built-in defaults)");
  for (int i = 0; i < table.Count(); ++i)
  {
    const iplug::IParam& p = table.At(i);
    // The +1 skips the heading line.
    const std::string& line = lines[static_cast<size_t>(i) + 1];
    SCOPED_TRACE(line);
    std::istringstream fields(line);
    int index = -1;
    // If the line does not start with a number, index stays -1 and the check below fails.
    fields >> index;
    EXPECT_EQ(index, i);
    // The two spaces on each side stop a name from matching inside a longer name.
    EXPECT_TRUE(Has(line, std::string("  ") + p.GetName() + "  ")) << p.GetName();
    EXPECT_TRUE(Has(line, " " + render::UnitOf(p) + " "));
    EXPECT_TRUE(Has(line, render::NumberText(p.GetMin()) + " to " + render::NumberText(p.GetMax())));
    // An enum shows its default as a display text. It has one text per integer from min to max,
    // e.g. min 0 and max 2 give 3 texts.
    if (p.Type() == iplug::IParam::kTypeEnum)
    {
      EXPECT_TRUE(Has(line, "default " + p.GetDisplay(p.GetDefault())));
      for (int c = 0; c < p.NDisplayTexts(); ++c) EXPECT_TRUE(Has(line, p.GetDisplayText(c))) << c;
      EXPECT_EQ(p.NDisplayTexts(), static_cast<int>(p.GetMax() - p.GetMin()) + 1);
    }
    else
    {
      // Other parameters are compared in render::NumberText's form, the same as the range above.
      EXPECT_TRUE(Has(line, "step " + render::NumberText(p.GetStep())));
      EXPECT_TRUE(Has(line, "default " + render::NumberText(p.GetDefault())));
    }
  }
}

TEST(Help, UsageOnRequestAndTheReadmeSaysTheSame)
{
  const auto help = RunTool({"--help"});
  ASSERT_EQ(help.exitCode, 0) << help.err;
  EXPECT_TRUE(Has(help.out, "usage: render IN OUT"));
  // -h is the same request as --help, down to the byte.
  EXPECT_EQ(RunTool({"-h"}).out, help.out);

  // A bad command line points at --help and exits 2.
  const auto bad = RunTool({"in.wav"});
  EXPECT_EQ(bad.exitCode, 2);
  EXPECT_TRUE(Has(bad.err, "--help"));

  // Every option --help names is in the README's section on the tool.
  std::ifstream readme(std::string(OMB_SOURCE_DIR) + "/README.md");
  const std::string text((std::istreambuf_iterator<char>(readme)), std::istreambuf_iterator<char>());
  const size_t section = text.find("## Render from the command line");
  ASSERT_NE(section, std::string::npos);
  // If no later "## " heading exists, find gives npos, and substr then takes the rest of the
  // README.
  const std::string part = text.substr(section, text.find("\n## ", section + 1) - section);
  std::istringstream words(help.out);
  for (std::string word; words >> word;)
  {
    // Only words starting with "--" count; a bare "--" is skipped.
    if (word.rfind("--", 0) != 0 || word.size() < 3) continue;
    // Cuts at the first ',', '|' or '=', so "--help," and "--block=N" give "--help" and "--block".
    const std::string option = word.substr(0, word.find_first_of(",|="));
    EXPECT_TRUE(Has(part, option)) << option << " is in --help but not in the README";
  }
}
} // namespace
