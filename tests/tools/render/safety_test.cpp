// The input is never the output, and an existing output survives a render that fails or is
// stopped half-way.
#include <sndfile.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <thread>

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

// The temporary file of a running render, once it holds more than `bytes`; "" if the render ends first.
std::string TempFileOnceWritten(const std::string& dir, uintmax_t bytes, rendertest::RunningTool&)
{
  for (int i = 0; i < 20000; ++i)
  {
    for (const auto& e : fs::directory_iterator(dir))
    {
      std::error_code ec;
      const auto name = e.path().filename().string();
      if (name.rfind(".omb-tmp-", 0) == 0 && fs::file_size(e.path(), ec) > bytes && !ec) return e.path();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return "";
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
    const std::string temp = TempFileOnceWritten(dir.Path(), 1 << 20, tool);
    ASSERT_FALSE(temp.empty()) << "the render ended before it could be stopped";
    tool.Signal(signal);
    const auto run = tool.Wait();
    EXPECT_EQ(testsupport::ReadFile(out), "precious");
    if (signal == SIGKILL) fs::remove(temp);
    else
    {
      // Caught: it stops between blocks and removes its temporary file.
      EXPECT_EQ(run.exitCode, 128 + signal);
      EXPECT_NE(run.err.find("interrupted; " + out + " left unchanged"), std::string::npos) << run.err;
      EXPECT_FALSE(fs::exists(temp));
    }
  }
}
} // namespace
