#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/iplug/graphics/x11/testing/X11TestClient.h"
#include "tools/vst2host/Vst2Instance.h"

namespace vst2host
{
// A plug-in's editor as a host shows it: a top-level parent window of the size get rect answers,
// the editor opened in it through the dispatcher, editor-idle every 20 ms while the session
// waits, the parent resized on size window. Binary interface only. One thread (the host's UI
// thread); size-window requests from other threads are applied at the next wait.
class Vst2EditorSession
{
public:
  struct Options
  {
    bool idle = true;                  // send editor-idle (else the plug-in's stand-in pumps)
    bool destroyParentFirst = false;   // close: the parent goes before the editor close
  };

  // The plug-in must have been made with HostInfo::onSizeWindow set to RequestSize of a session
  // (see ConnectHost).
  Vst2EditorSession(Vst2Instance& plug, iplug::igraphics::x11::testing::X11TestClient& client, Options options);
  ~Vst2EditorSession();
  Vst2EditorSession(const Vst2EditorSession&) = delete;
  Vst2EditorSession& operator=(const Vst2EditorSession&) = delete;

  // Sets the host's size-window handler to this session. Call before the plug-in is made.
  static void ConnectHost(HostInfo& info, Vst2EditorSession** session);

  // Get rect: the dispatcher's result; width and height of the rectangle when there is one.
  intptr_t GetRect(int& width, int& height, bool& nullRect);
  bool Open();
  void Close();
  bool IsOpen() const { return mOpen; }

  // Sends editor-idle every 20 ms (or just waits with idle off) for `ms`.
  void Wait(int ms);
  unsigned long Parent() const { return mParent; }
  unsigned long EditorWindow();
  int Width() const { return mWidth; }
  int Height() const { return mHeight; }
  float Scale() const { return static_cast<float>(mWidth) / 468.0f; }

  // A size-window request (any thread).
  void RequestSize(int width, int height);

private:
  void ApplySizeRequests();

  Vst2Instance& mPlug;
  iplug::igraphics::x11::testing::X11TestClient& mClient;
  Options mOptions;
  unsigned long mParent = 0;
  bool mOpen = false;
  int mWidth = 0, mHeight = 0;
  std::mutex mRequestMutex;
  std::optional<std::pair<int, int>> mRequest;
};
} // namespace vst2host
