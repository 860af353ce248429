// What a render starts from: the built-in defaults, the user's default preset (said aloud), a
// preset file; and --list-params showing the same values.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "plugin/Ombrelnogpu.h"
#include "tests/support/DataHome.h"
#include "tests/support/TempFolder.h"
#include "tests/tools/render/RunTool.h"

namespace
{
using rendertest::RunTool;

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
bool EndsWith(const std::string& text, const std::string& end)
{
  // The length check comes first so `compare` is never given an offset before the start of `text`.
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The output peak the tool prints, in dBFS; NaN when it printed none.
double OutPeak(const std::string& out)
{
  // "peak in X dBFS, out Y dBFS"
  const std::string key = " dBFS, out ";
  // Searches for " dBFS, out " only after "peak in ", so an earlier unrelated match cannot be
  // taken. `stod` stops at the first non-numeric character. For "peak in -3.0 dBFS, out -9.5 dBFS"
  // it returns -9.5.
  const size_t in = out.find("peak in ");
  const size_t at = in == std::string::npos ? in : out.find(key, in);
  if (at == std::string::npos) return std::nan("");
  try
  {
    return std::stod(out.substr(at + key.size()));
  }
  catch (const std::exception&)
  {
    // No number after the key, as when the tool printed something else, gives NaN rather than an
    // exception.
    return std::nan("");
  }
}

// A preset file written by the plug-in itself, at these values; the default preset when `path`
// is empty ("Save as default").
std::string SavePreset(const std::vector<std::pair<int, double>>& values, const std::string& path = "")
{
  // A fresh instance starts at its built-in values, and only the listed parameter indices are
  // changed before saving.
  std::unique_ptr<Ombrelnogpu> plug(CreatePluginInstance(iplug::InstanceInfo{}));
  for (const auto& [index, value] : values) plug->GetParam(index)->Set(value);
  if (path.empty())
  {
    EXPECT_TRUE(plug->SaveDefaultPresetXML(*plug, plug->mFormatDataFolder));
    // Returns the path the tool is expected to report, which the first case's message checks word
    // for word.
    return plug->mFormatDataFolder + "/default.kpf";
  }
  EXPECT_TRUE(plug->SavePresetXML(*plug, path, "test"));
  return path;
}

std::string ListLine(const std::string& list, const std::string& name)
{
  // The name is matched with two spaces on each side so that a longer name containing it is not
  // taken. On the last line with no newline, `find` gives npos and the rest of the text is
  // returned.
  const size_t at = list.find("  " + name + "  ");
  return at == std::string::npos ? "" : list.substr(at, list.find('\n', at) - at);
}

TEST(StartValues, TheDefaultPresetIsNamedAndCanBeLeftOut)
{
  testsupport::ScopedDataHome home;
  testsupport::TempFolder dir;
  const std::string builtIn = dir / "builtin.wav";
  // The reference render runs before any default preset exists, so it uses the built-in values and
  // prints no preset note.
  const auto plain = RunTool({"--signal", "sine", builtIn, "--quiet"});
  ASSERT_EQ(plain.exitCode, 0) << plain.err;
  EXPECT_FALSE(Has(plain.err, "default preset"));
  const double peak = OutPeak(plain.out);

  // The default preset is saved only after the reference peak is taken. The later cases measure
  // their gain against that reference.
  const std::string preset = SavePreset({{kProc_outputtrim, -12.0}});
  const std::string cut = dir / "cut.kpf";
  SavePreset({{kProc_outputtrim, -6.0}}, cut);
  // A readable file that is not a preset and a folder with a preset name: these feed the two error
  // cases that follow.
  std::ofstream(dir / "junk.kpf") << "not a preset";
  std::filesystem::create_directory(dir / "folder.kpf");

  struct Case
  {
    std::vector<std::string> options;
    int exitCode;
    std::string message;  // in standard error ("" for none)
    double gainDb;        // expected out peak relative to the built-in render; NaN: no output
    std::string trimStart; // Output Trim's start value in --list-params with these options
  };
  const double none = std::nan("");
  // Output Trim moves the out peak by its own dB, so each case's gain equals the trim that wins. A
  // `--preset` replaces the default's -12 with -6 rather than adding to it, and a later `--set`
  // wins over both (-3).
  const Case cases[] = {
    {{}, 0, "render: starting from the default preset " + preset + " (--no-default-preset for the built-in defaults)", -12.0, "-12"},
    {{"--no-default-preset"}, 0, "", 0.0, "0"},
    {{"--preset", cut}, 0, "default preset " + preset + " (--no-default-preset for the built-in defaults), then the preset " + cut, -6.0, "-6"},
    {{"--no-default-preset", "--preset", cut, "--set", "output trim=-3dB"}, 0, "", -3.0, "-3"},
    {{"--preset", dir / "missing.kpf"}, 2, "cannot read the preset " + dir / "missing.kpf" + ": no such file", none, ""},
    {{"--preset", dir / "folder.kpf"}, 2, "folder.kpf: it is a folder", none, ""},
    {{"--preset", "/dev/zero"}, 2, "cannot read the preset /dev/zero: it is not a regular file", none, ""},
    {{"--preset", dir / "junk.kpf"}, 2, "junk.kpf: it is not a preset file of this plug-in", none, ""},
  };
  for (const Case& c : cases)
  {
    std::string shown;
    for (const auto& o : c.options) shown += " " + o;
    SCOPED_TRACE(shown);
    const std::string out = dir / "out.wav";
    // The output is pre-filled so that failing cases can prove the tool did not touch it.
    std::ofstream(out) << "old";
    std::vector<std::string> args = {"--signal", "sine", out, "--quiet"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const auto run = RunTool(args);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    // An empty message means the run must mention no default preset at all.
    if (c.message.empty()) EXPECT_FALSE(Has(run.err, "default preset")) << run.err;
    else EXPECT_TRUE(Has(run.err, c.message)) << run.err;
    if (c.exitCode != 0)
    {
      std::ifstream old(out);
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(old), {}), "old"); // nothing written
      continue;
    }
    // A 0.05 dB tolerance is allowed between the measured peak difference and the expected trim.
    EXPECT_NEAR(OutPeak(run.out) - peak, c.gainDb, 0.05) << run.out;

    // --list-params shows the values this render started from.
    std::vector<std::string> listArgs = {"--list-params"};
    // The same options given to `--list-params` must yield the same start values the render used.
    // Input Trim is touched by no case, so it stays at 0 throughout.
    listArgs.insert(listArgs.end(), c.options.begin(), c.options.end());
    const auto list = RunTool(listArgs);
    ASSERT_EQ(list.exitCode, 0) << list.err;
    EXPECT_TRUE(EndsWith(ListLine(list.out, "Output Trim"), "; default 0; start " + c.trimStart)) << list.out;
    EXPECT_TRUE(EndsWith(ListLine(list.out, "Input Trim"), "; default 0; start 0")) << list.out;
  }
}

TEST(StartValues, ADefaultPresetThatDoesNotReadIsSkippedWithAWarning)
{
  testsupport::ScopedDataHome home;
  testsupport::TempFolder dir;
  const std::string preset = SavePreset({{kProc_outputtrim, -12.0}});
  // The default preset is overwritten after saving, so it exists at the expected path but cannot
  // be parsed.
  std::ofstream(preset) << "<PresetXMLTree>broken";
  const auto run = RunTool({"--signal", "sine", dir / "out.wav", "--quiet"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(Has(run.err, "the default preset " + preset + " does not read; the plug-in ignores it too")) << run.err;
  const auto reference = RunTool({"--signal", "sine", dir / "ref.wav", "--quiet", "--no-default-preset"});
  // Skipping the broken preset must give exactly the built-in result, so the peaks are compared to
  // 1e-9.
  EXPECT_NEAR(OutPeak(run.out), OutPeak(reference.out), 1e-9);
  EXPECT_TRUE(Has(RunTool({"--list-params"}).out, "(starting from the built-in defaults)"));
}
} // namespace
