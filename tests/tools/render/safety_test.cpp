// The input is never the output, and an existing output survives a render that fails or is
// stopped half-way.
#include <sndfile.h>

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <filesystem>

#include "tests/support/TempFolder.h"
#include "tests/tools/render/RunTool.h"
#include "tests/tools/render/SoundFiles.h"

namespace
{
namespace fs = std::filesystem;
using rendertest::RunTool;

std::string WriteTone(const testsupport::TempFolder& dir, const char* name, size_t frames)
{
  const std::string path = dir / name;
  EXPECT_TRUE(rendertest::WriteLongSound(path, 48000, 2, SF_FORMAT_WAV | SF_FORMAT_PCM_16, frames,
                                         [](size_t i, int) { return 0.25 * std::sin(0.01 * static_cast<double>(i)); }));
  return path;
}

TEST(Safety, TheInputFileIsNeverTheOutput)
{
  testsupport::TempFolder dir;
  const std::string in = WriteTone(dir, "in.wav", 4800);
  const std::string before = testsupport::ReadFile(in);
  fs::create_directory(dir / "sub");
  fs::create_symlink(in, dir / "link.wav");
  fs::create_hard_link(in, dir / "hard.wav");
  struct Case
  {
    std::string input, output;
    bool onStandardInput; // the input file is standard input
  };
  const Case cases[] = {
    {in, in, false},
    {in, dir / "link.wav", false},
    {in, dir / "hard.wav", false},
    {in, dir / "sub/../in.wav", false},
    {dir / "link.wav", in, false},
    {"-", in, true},
    {"-", "/dev/stdin", true},
    {"-", "/proc/self/fd/0", true},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.input + " -> " + c.output);
    rendertest::ToolOptions options;
    if (c.onStandardInput) options.stdinPath = in;
    const auto run = RunTool({c.input, c.output, "--format", "WAV"}, options);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("render: " + c.output + " is the input; choose another output"), std::string::npos)
      << run.err;
    EXPECT_EQ(testsupport::ReadFile(in), before);
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), {}), 4);
}

TEST(Safety, AFailedRenderLeavesTheOutputAsItWas)
{
  testsupport::TempFolder dir;
  const std::string in = WriteTone(dir, "in.wav", 4800);
  const std::string out = dir / "out.wav";
  testsupport::WriteFile(out, "precious");
  // A bad setting: refused before anything is read.
  auto run = RunTool({in, out, "--set", "Mix=150"});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(testsupport::ReadFile(out), "precious");
  // A folder that does not exist.
  run = RunTool({in, dir / "missing/out.wav"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("cannot write"), std::string::npos) << run.err;
  // Nothing else was left behind: only the input and the old output.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), {}), 2);
}

TEST(Safety, AnInterruptedRenderLeavesTheOutputAsItWas)
{
  testsupport::TempFolder dir;
  // A minute at 4x oversampling in small blocks: seconds of work, time enough to stop it.
  const std::string in = WriteTone(dir, "in.wav", 60 * 48000);
  const std::string out = dir / "out.wav";
  for (const int signal : {SIGTERM, SIGINT, SIGKILL})
  {
    SCOPED_TRACE(signal);
    testsupport::WriteFile(out, "precious");
    rendertest::RunningTool tool({in, out, "--set", "OS Off/2x/4x=4x", "--block", "32"});
    ASSERT_TRUE(rendertest::WritesMoreThan(tool.Pid(), 1 << 20)) << "the render ended before it could be stopped";
    tool.Signal(signal);
    const auto run = tool.Wait();
    EXPECT_EQ(testsupport::ReadFile(out), "precious");
    // Caught, it stops between blocks and removes its temporary file; killed, the file had no name.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), {}), 2);
    if (signal != SIGKILL)
    {
      EXPECT_EQ(run.exitCode, 128 + signal);
      EXPECT_NE(run.err.find("interrupted; " + out + " left unchanged"), std::string::npos) << run.err;
    }
  }
}
} // namespace
