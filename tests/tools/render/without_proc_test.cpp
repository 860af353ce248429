// Where /proc is not mounted (a container, a chroot, an early boot), `-` still writes standard
// output: through the descriptor itself, which needs no name.
#include <sys/wait.h>
#include <unistd.h>

#include <sndfile.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cerrno>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"
#include "tests/tools/render/SoundFiles.h"

namespace
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// Fixed at compile time from the sanitizer macros; a sanitized build skips the test.
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

TEST(WithoutProc, StandardOutputIntoAPipe)
{
  if (kSanitized) GTEST_SKIP() << "the sanitizers' run time needs /proc (LeakSanitizer stops without it)";
  if (::geteuid() != 0) GTEST_SKIP() << "unmounting /proc, even in a mount namespace of its own, needs root";
  if (!std::string(OMB_TOOL_EMULATOR).empty()) GTEST_SKIP() << "the build's emulator reads /proc";
  // Runs unshare with `true` as a probe: a nonzero status means no private mount namespace can be
  // made on this machine, so the test skips instead of failing later in the child.
  if (std::system("unshare -m --propagation private true >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "no mount namespace of its own can be made here";

  testsupport::TempFolder tmp;
  const std::string in = tmp / "in.wav";
  ASSERT_TRUE(rendertest::WriteLongSound(in, 48000, 2, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 48000,
                                         [](size_t i, int c) { return c ? 0.25 : (i % 100) / 400.0; }));
  const std::string errPath = tmp / "err.txt";
  // `render in.wav - --format AU | reader`, /proc gone from the tool's view (and checked gone).
  const std::string script = "umount -l /proc && ! test -e /proc/self && exec \"$@\" 2>\"$0\"";
  // In `sh -c` the word after the script becomes $0 (the error file) and the rest become $@, so
  // exec runs the render tool with stderr redirected to errPath. If umount fails or /proc/self
  // still exists, the && chain stops and the shell exits nonzero.
  std::vector<const char*> argv = {"unshare", "-m", "--propagation", "private", "sh", "-c", script.c_str(),
                                   errPath.c_str(), OMB_RENDER_TOOL, in.c_str(), "-", "--format", "AU", nullptr};
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  // The child points stdout at the pipe's write end, closes both original descriptors, and exits
  // with 127 if exec fails.
  if (pid == 0)
  {
    ::dup2(fds[1], STDOUT_FILENO);
    ::close(fds[0]);
    ::close(fds[1]);
    ::execvp(argv[0], const_cast<char* const*>(argv.data()));
    ::_exit(127);
  }
  ::close(fds[1]);
  std::string out;
  char buf[65536];
  // Reads until read returns 0, which only happens because the parent closed its write end. EINTR
  // retries; any other error ends the loop.
  for (ssize_t n; (n = ::read(fds[0], buf, sizeof(buf))) != 0;)
    if (n > 0) out.append(buf, static_cast<size_t>(n));
    else if (errno != EINTR) break;
  ::close(fds[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  // Read before any status check, so every failure message carries the tool's stderr.
  const std::string err = testsupport::ReadFile(errPath);
  ASSERT_TRUE(WIFEXITED(status)) << err;
  EXPECT_EQ(WEXITSTATUS(status), 0) << err;
  // rfind with position 0 matches only at the start, so this checks that the output begins with
  // ".snd".
  EXPECT_EQ(out.rfind(".snd", 0), 0u);
  // 24 header bytes plus 48000 frames × 2 channels × 4 bytes gives 384024.
  EXPECT_EQ(out.size(), size_t{24 + 48000 * 2 * 4});
  EXPECT_NE(err.find("rendered 48000 frames"), std::string::npos) << err;
}
} // namespace
