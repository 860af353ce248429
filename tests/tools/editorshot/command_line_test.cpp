// editorshot and editor-render as a user runs them: help, numbers out of range, state files that
// are no files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "plugin/Ombrelnogpu.h"
#include "tools/editorshot/ShotArgs.h"

namespace
{
namespace fs = std::filesystem;

struct Run
{
  // Stays -1 when the tool did not exit normally, for example when a signal killed it.
  int exitCode = -1;
  std::string out, err;
};

std::string Slurp(const fs::path& path)
{
  std::ostringstream text;
  text << std::ifstream(path).rdbuf();
  return text.str();
}

Run RunCommand(const std::string& tool, const std::vector<std::string>& args, const fs::path& dir)
{
  // OMB_TOOL_EMULATOR is put in front of the tool. Each word is single-quoted, so an event such as
  // tick 3 reaches the tool as one argument.
  std::string command = std::string(OMB_TOOL_EMULATOR) + " '" + tool + "'";
  for (const std::string& word : args) command += " '" + word + "'";
  // Output and errors go to files in the scratch folder and are read back afterwards.
  command += " >'" + (dir / "out.txt").string() + "' 2>'" + (dir / "err.txt").string() + "'";
  const int status = std::system(command.c_str());
  Run run;
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = Slurp(dir / "out.txt");
  run.err = Slurp(dir / "err.txt");
  return run;
}

fs::path Scratch()
{
  // A random number and the test name keep the scratch folders of separate runs and tests apart.
  const auto dir = fs::temp_directory_path() / ("shot-cli-" + std::to_string(std::random_device{}()) + "-" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
  fs::create_directories(dir);
  return dir;
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// One command line: its exit status, a text its output (help) or error must hold, and whether
// the PNG exists afterwards.
struct Case
{
  const char* tool;
  std::vector<std::string> args; // "@" stands for the scratch folder
  int exitCode;
  const char* message;
  bool png;
};

void RunCases(const std::vector<Case>& cases, const fs::path& dir)
{
  for (const Case& c : cases)
  {
    std::vector<std::string> args;
    std::string shown;
    for (const std::string& a : c.args)
    {
      std::string word = a;
      // Only the first @ in a word is replaced.
      if (const size_t at = word.find('@'); at != std::string::npos) word.replace(at, 1, dir.string());
      args.push_back(word);
      shown += " " + a;
    }
    SCOPED_TRACE(std::string(c.tool) + shown);
    // The PNG is removed before each case, so the existence check below sees only this run's
    // output.
    fs::remove(dir / "out.png");
    // Any tool name other than editorshot runs editor-render.
    const std::string tool = std::string(c.tool) == "editorshot" ? OMB_EDITORSHOT_TOOL : OMB_EDITOR_RENDER_TOOL;
    const Run run = RunCommand(tool, args, dir);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    // A successful run is checked in its output and a failing one in its errors; an empty message
    // is found in any text.
    EXPECT_TRUE(Has(run.exitCode == 0 ? run.out : run.err, c.message)) << run.out << run.err;
    EXPECT_EQ(fs::exists(dir / "out.png"), c.png);
  }
}

TEST(ToolCommandLines, HelpAndOutOfRangeNumbers)
{
  const fs::path dir = Scratch();
  // Exit code 2 marks each rejected command line. GUI Scale 0.5 halves the 468 x 450 editor into
  // the 234 x 225 window that the last case expects.
  RunCases(
    {
      {"editorshot", {"--help"}, 0, "usage: editorshot OUT.png", false},
      {"editorshot", {"-h"}, 0, "events, in editor pixels", false},
      {"editor-render", {"--help"}, 0, "usage: editor-render", false},
      {"editorshot", {"@/out.png", "--do", "tick 1e10"}, 2, "tick takes a whole number of ticks from 0 to 180000", false},
      {"editorshot", {"@/out.png", "--do", "tick 2.5"}, 2, "not \"2.5\"", false},
      {"editorshot", {"@/out.png", "--do", "tick -1"}, 2, "not \"-1\"", false},
      {"editorshot", {"@/out.png", "--do", "click 1e30 5"}, 2, "click takes numbers from -100000 to 100000", false},
      {"editorshot", {"@/out.png", "--do", "click ten 5"}, 2, "not \"ten\"", false},
      {"editorshot", {"@/out.png", "--rate", "48000.5"}, 2, "--rate expects a whole number of Hz from 1 to 1536000", false},
      {"editorshot", {"@/out.png", "--rate", "1536001"}, 2, "from 1 to 1536000", false},
      {"editorshot", {"@/out.png", "--set", "GUI Scale=9"}, 2, "GUI Scale takes 0.50 to 3.00, not \"9\"", false},
      {"editorshot", {"@/out.png", "--do", "tick 3"}, 0, "", true},
      {"editor-render", {"--scale", "9", "@/out.png"}, 2, "GUI Scale takes 0.50 to 3.00", false},
      {"editor-render", {"--scale", "0.25", "@/out.png"}, 2, "GUI Scale takes 0.50 to 3.00", false},
      {"editor-render", {"--scale", "0.5", "@/out.png"}, 0, "window 234 x 225", true},
    },
    dir);
  fs::remove_all(dir);
}

TEST(ToolCommandLines, StateFilesAreBoundedRegularFilesOrPresets)
{
  const fs::path dir = Scratch();
  fs::create_directories(dir / "folder");
  // An empty file, created by opening and flushing an output stream.
  std::ofstream(dir / "empty.bin").flush();
  std::ofstream(dir / "junk.kpf") << "<PresetXMLTree><nothing/></PresetXMLTree>";
  {
    std::ofstream big(dir / "big.bin", std::ios::binary);
    // One byte over 1 MiB, just past the 1048576-byte limit the tool reports.
    big << std::string((size_t{1} << 20) + 1, '\x01');
  }
  // A preset file as "Save preset ..." writes it, at GUI Scale 2.
  {
    // The plug-in is created directly, owned by the unique_ptr and destroyed at the end of this
    // block.
    std::unique_ptr<Ombrelnogpu> plug(CreatePluginInstance(iplug::InstanceInfo{}));
    ASSERT_TRUE(plug);
    plug->GetParam(kGUI_scale)->Set(2.0);
    ASSERT_TRUE(plug->SavePresetXML(*plug, (dir / "big-editor.kpf").string(), "big editor"));
  }
  // GUI Scale 2 from the preset doubles 468 x 450 to the expected 936 x 900 window, and --scale 1
  // brings it back to 468 x 450.
  RunCases(
    {
      {"editor-render", {"--state", "@/folder", "@/out.png"}, 2, "folder: it is a folder", false},
      {"editor-render", {"--state", "/dev/zero", "@/out.png"}, 2, "/dev/zero: it is not a regular file", false},
      {"editor-render", {"--state", "@/missing.bin", "@/out.png"}, 2, "missing.bin: no such file", false},
      {"editor-render", {"--state", "@/big.bin", "@/out.png"}, 2, "larger than 1048576 bytes", false},
      {"editor-render", {"--state", "@/empty.bin", "@/out.png"}, 2, "is empty", false},
      {"editor-render", {"--state", "@/junk.kpf", "@/out.png"}, 2, "not a preset file of this plug-in", false},
      // The preset's GUI Scale decides the size; a scale given as well wins.
      {"editor-render", {"--state", "@/big-editor.kpf", "@/out.png"}, 0, "window 936 x 900", true},
      {"editor-render", {"--state", "@/big-editor.kpf", "--scale", "1", "@/out.png"}, 0, "window 468 x 450", true},
    },
    dir);
  fs::remove_all(dir);
}

TEST(ShotArgs, EventNumbersAreCheckedWordByWord)
{
  struct Row
  {
    const char* event;
    bool ok;
    std::vector<float> numbers;
  };
  // Ticks run from 0 to 180000 and positions from -100000 to 100000. inf, nan and numbers with
  // trailing letters are refused, and words such as ctrl or Mix=50 add no numbers.
  const Row rows[] = {
    {"click 10 20", true, {10.f, 20.f}},
    {"press 10 20 ctrl", true, {10.f, 20.f}},
    {"drag 0 0 -50 99999", true, {0.f, 0.f, -50.f, 99999.f}},
    {"tick", true, {}},
    {"tick 180000", true, {180000.f}},
    {"escape", true, {}},
    {"automate Mix=50", true, {}},
    {"tick 180001", false, {}},
    {"tick 1e10", false, {}},
    {"wheel 1 2 inf", false, {}},
    {"hover 1 nan", false, {}},
    {"click 1 2x", false, {}},
    {"release 100001 0", false, {}},
  };
  for (const Row& r : rows)
  {
    std::vector<float> numbers;
    std::string error;
    // Success and an empty error message must go together; numbers are compared only for accepted
    // events.
    EXPECT_EQ(ReadEventNumbers(SplitEvent(r.event), numbers, error), r.ok) << r.event;
    EXPECT_EQ(error.empty(), r.ok) << r.event;
    if (r.ok)
    {
      EXPECT_EQ(numbers, r.numbers) << r.event;
    }
  }
}
} // namespace
