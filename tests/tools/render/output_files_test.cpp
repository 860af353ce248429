// OUT is handled as sox handles it: a file the user may not write is refused, a replaced file keeps
// its mode, a link is written through, and a device or FIFO is written into, never replaced.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "tests/platform/os/AsUser.h"
#include "tests/support/TempFolder.h"
#include "tests/tools/render/RunTool.h"

namespace
{
namespace fs = std::filesystem;
using rendertest::RunTool;
using testsupport::ReadFile;
using testsupport::WriteFile;

struct stat StatOf(const std::string& path)
{
  struct stat st{};
  ::lstat(path.c_str(), &st);
  return st;
}

bool IsWav(const std::string& path) { return ReadFile(path).rfind("RIFF", 0) == 0 && fs::file_size(path) > 44; }

// A device node like the system's (/dev/null 1,3; /dev/full 1,7) in the test's folder, so that a
// tool that replaced it could never replace the machine's own. Root only; "" elsewhere.
std::string DeviceCopy(const std::string& path, unsigned minor)
{
  return ::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, minor)) == 0 ? path : "";
}

struct Scene
{
  testsupport::TempFolder tmp;
  std::string dir = tmp.Path();
  ino_t inode = 0;
  std::string fifoBytes; // what a reader of the FIFO received
  std::thread reader;
  std::atomic<bool> readerDone{false};

  std::string operator/(const char* name) const { return dir + "/" + name; }
  ~Scene()
  {
    FinishReader();
    ::chmod((dir + "/ro").c_str(), 0755);
  }
  // A FIFO with a reader that keeps what it receives.
  std::string Fifo()
  {
    const std::string path = dir + "/pipe";
    ::mkfifo(path.c_str(), 0666);
    reader = std::thread([this, path] {
      const int fd = ::open(path.c_str(), O_RDONLY);
      char buf[65536];
      for (ssize_t n; fd >= 0 && (n = ::read(fd, buf, sizeof(buf))) > 0;) fifoBytes.append(buf, size_t(n));
      if (fd >= 0) ::close(fd);
      readerDone = true;
    });
    return path;
  }
  // Ends the FIFO's reader, also when the tool never opened the FIFO (a writer that comes and
  // goes gives the reader its end of file).
  void FinishReader()
  {
    if (!reader.joinable()) return;
    while (!readerDone)
    {
      // Fails while no reader has the FIFO open yet.
      const int fd = ::open((dir + "/pipe").c_str(), O_WRONLY | O_NONBLOCK);
      if (fd >= 0)
      {
        ::close(fd);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    reader.join();
  }
};

struct OutCase
{
  const char* what;
  std::function<std::string(Scene&)> setUp; // OUT, or "" when the case cannot be set up here
  bool asUser;
  int exitCode;
  const char* message; // in the tool's error output; "" for none
  std::function<void(Scene&, const std::string& out)> check;
  const char* format = "WAV";
};

const OutCase kCases[] = {
  {"a 0444 file is refused",
   [](Scene& s) {
     WriteFile(s / "out.wav", "precious");
     ::chmod((s / "out.wav").c_str(), 0444);
     return s / "out.wav";
   },
   true, 1, ": Permission denied",
   [](Scene& s, const std::string&) {
     EXPECT_EQ(ReadFile(s / "out.wav"), "precious");
     EXPECT_EQ(StatOf(s / "out.wav").st_mode & 07777, 0444u);
     EXPECT_EQ(std::distance(fs::directory_iterator(s.dir), {}), 1);
   }},
  {"a link to a 0444 file is refused",
   [](Scene& s) {
     WriteFile(s / "kept.wav", "precious");
     ::chmod((s / "kept.wav").c_str(), 0444);
     fs::create_symlink("kept.wav", s / "out.wav");
     return s / "out.wav";
   },
   true, 1, ": Permission denied",
   [](Scene& s, const std::string&) {
     EXPECT_TRUE(fs::is_symlink(s / "out.wav"));
     EXPECT_EQ(ReadFile(s / "kept.wav"), "precious");
   }},
  {"a 0600 file is replaced and stays 0600",
   [](Scene& s) {
     WriteFile(s / "out.wav", "precious");
     ::chmod((s / "out.wav").c_str(), 0600);
     return s / "out.wav";
   },
   true, 0, "",
   [](Scene& s, const std::string&) {
     EXPECT_TRUE(IsWav(s / "out.wav"));
     EXPECT_EQ(StatOf(s / "out.wav").st_mode & 07777, 0600u);
     EXPECT_EQ(std::distance(fs::directory_iterator(s.dir), {}), 1);
   }},
  {"a link is written through to its target, which keeps its mode",
   [](Scene& s) {
     fs::create_directory(s / "takes");
     WriteFile(s / "takes/take1.wav", "old take");
     ::chmod((s / "takes/take1.wav").c_str(), 0640);
     fs::create_symlink("takes/take1.wav", s / "out.wav");
     return s / "out.wav";
   },
   true, 0, "",
   [](Scene& s, const std::string&) {
     EXPECT_EQ(fs::read_symlink(s / "out.wav"), "takes/take1.wav");
     EXPECT_TRUE(IsWav(s / "takes/take1.wav"));
     EXPECT_EQ(StatOf(s / "takes/take1.wav").st_mode & 07777, 0640u);
   }},
  {"a writable file in a folder the user cannot write is written in place",
   [](Scene& s) {
     fs::create_directory(s / "ro");
     WriteFile(s / "ro/out.wav", "precious");
     ::chmod((s / "ro/out.wav").c_str(), 0666);
     s.inode = StatOf(s / "ro/out.wav").st_ino;
     ::chmod((s / "ro").c_str(), 0555);
     return s / "ro/out.wav";
   },
   true, 0, "",
   [](Scene& s, const std::string&) {
     EXPECT_TRUE(IsWav(s / "ro/out.wav"));
     EXPECT_EQ(StatOf(s / "ro/out.wav").st_ino, s.inode);
     EXPECT_EQ(std::distance(fs::directory_iterator(s / "ro"), {}), 1);
   }},
  {"a device like /dev/null is written into",
   [](Scene& s) { return DeviceCopy(s / "null", 3); }, false, 0, "",
   [](Scene&, const std::string& out) { EXPECT_TRUE(S_ISCHR(StatOf(out).st_mode)); }},
  {"a device like /dev/full is written into, fails and stays",
   [](Scene& s) { return DeviceCopy(s / "full", 7); }, false, 1, "cannot write",
   [](Scene&, const std::string& out) { EXPECT_TRUE(S_ISCHR(StatOf(out).st_mode)); }},
  {"a link to /dev/full fails and the link stays",
   [](Scene& s) {
     fs::create_symlink("/dev/full", s / "out.wav");
     return s / "out.wav";
   },
   true, 1, "cannot write",
   [](Scene& s, const std::string&) {
     EXPECT_EQ(fs::read_symlink(s / "out.wav"), "/dev/full");
     EXPECT_TRUE(S_ISCHR(StatOf("/dev/full").st_mode));
   }},
  {"a FIFO is written into",
   [](Scene& s) { return s.Fifo(); }, false, 0, "",
   [](Scene& s, const std::string& out) {
     s.FinishReader();
     EXPECT_TRUE(S_ISFIFO(StatOf(out).st_mode));
     // Two seconds of stereo float at 48 kHz behind the header.
     EXPECT_EQ(s.fifoBytes.rfind(".snd", 0), 0u);
     // Nothing after the samples: no header rewritten at the end of the stream.
     EXPECT_EQ(s.fifoBytes.size(), size_t{24 + 2 * 48000 * 2 * 4});
   },
   "AU"},
  {"a FIFO refuses a format that must go back to its header, and stays",
   [](Scene& s) { return s.Fifo(); }, false, 1, "does not support pipe write. (AU, FLAC and OGG stream into a pipe)",
   [](Scene& s, const std::string& out) {
     s.FinishReader();
     EXPECT_TRUE(S_ISFIFO(StatOf(out).st_mode));
     EXPECT_EQ(s.fifoBytes, "");
   }},
};

TEST(OutputFiles, HandledAsSoxHandlesThem)
{
  for (const OutCase& c : kCases)
  {
    SCOPED_TRACE(c.what);
    Scene scene;
    const std::string out = c.setUp(scene);
    if (out.empty())
    {
      // Root makes device nodes: there the row must run.
      EXPECT_NE(::geteuid(), 0u) << "no device node made";
      std::printf("skipped: %s (needs root to make a device node)\n", c.what);
      continue;
    }
    if (c.asUser) asuser::GiveToUser(scene.dir);
    rendertest::ToolOptions options;
    options.asUser = c.asUser;
    const auto run = RunTool({"--signal", "sine", out, "--format", c.format}, options);
    std::printf("%-70s exit %d  %s", c.what, run.exitCode, run.err.empty() ? "\n" : run.err.c_str());
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    if (*c.message)
    {
      EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
    c.check(scene, out);
  }
}
} // namespace
