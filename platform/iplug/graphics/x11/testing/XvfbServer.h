#pragma once

#include <string>
#include <sys/types.h>

namespace iplug::igraphics::x11::testing
{
// An Xvfb server of its own for a test process: it picks a free display number itself
// (-displayfd), and the server goes with this object. Not copyable; any thread.
class XvfbServer
{
public:
  XvfbServer() = default;
  ~XvfbServer();
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  // Starts `Xvfb -displayfd 3 -screen 0 WxHx24 -nolisten tcp -noreset` and sets $DISPLAY for this process.
  bool Start(int screenWidth = 1600, int screenHeight = 1400);
  void Stop();
  const std::string& DisplayName() const { return mDisplayName; }

private:
  pid_t mPid = -1;
  std::string mDisplayName;
};
} // namespace iplug::igraphics::x11::testing
