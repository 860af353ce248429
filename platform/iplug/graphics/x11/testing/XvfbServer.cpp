/*
 * Runs a private Xvfb display for a test process and points this process's $DISPLAY at it. Start
 * spawns the server with its standard output and error sent to /dev/null and a pipe on fd 3, then
 * waits for the display number Xvfb writes there. Stop sends SIGTERM and reaps the child. The
 * destructor calls Stop.
 */
#include "platform/iplug/graphics/x11/testing/XvfbServer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

// The spawned server inherits this process's environment through this.
extern char** environ;

namespace iplug::igraphics::x11::testing
{
XvfbServer::~XvfbServer() { Stop(); }

bool XvfbServer::Start(int screenWidth, int screenHeight)
{
  // A second Start while the server runs does nothing and reports success.
  if (mPid > 0) return true;
  int fds[2];
  // O_CLOEXEC keeps both pipe ends out of the child; the dup2 below gives the child its own fd 3,
  // which dup2 leaves open across exec.
  if (pipe2(fds, O_CLOEXEC) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The write end becomes the server's fd 3, where it writes the display number it took.
  posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const std::string screen = std::to_string(screenWidth) + "x" + std::to_string(screenHeight) + "x24";
  // -noreset: the server would otherwise reset, refusing connections, whenever its last client goes.
  std::vector<std::string> args = {"Xvfb", "-displayfd", "3", "-screen", "0", screen, "-nolisten", "tcp", "-noreset"};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  // posix_spawnp looks "Xvfb" up on $PATH.
  const int rc = posix_spawnp(&mPid, "Xvfb", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // Closing the parent's write end lets read return 0 if the server dies before writing, instead
  // of blocking.
  close(fds[1]);
  if (rc != 0)
  {
    close(fds[0]);
    mPid = -1;
    return false;
  }
  std::string number;
  pollfd p{fds[0], POLLIN, 0};
  // The server writes "N\n" once it accepts connections.
  while (number.find('\n') == std::string::npos && poll(&p, 1, 10000) > 0)
  {
    char buf[16];
    const ssize_t n = read(fds[0], buf, sizeof(buf));
    if (n <= 0) break;
    number.append(buf, static_cast<size_t>(n));
  }
  close(fds[0]);
  // If no complete line arrived, the server is killed and reaped so no process is left behind.
  if (number.empty() || number.find('\n') == std::string::npos)
  {
    Stop();
    return false;
  }
  // Keeps the digits before the newline: "1\n" gives ":1".
  mDisplayName = ":" + number.substr(0, number.find('\n'));
  setenv("DISPLAY", mDisplayName.c_str(), 1);
  return true;
}

void XvfbServer::Stop()
{
  if (mPid <= 0) return;
  // waitpid blocks until the server exits and reaps it; mPid = -1 then makes a repeat Stop a
  // no-op.
  kill(mPid, SIGTERM);
  int status = 0;
  waitpid(mPid, &status, 0);
  mPid = -1;
}
} // namespace iplug::igraphics::x11::testing
