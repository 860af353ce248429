#pragma once

#include <X11/Xlib.h>

#include <array>
#include <vector>

#include "platform/iplug/graphics/IPlatformWindow.h"
#include "platform/iplug/graphics/x11/X11Input.h"

namespace iplug::igraphics::x11
{
// The editor's window on X11: a child of the host's window on a display connection of its own,
// showing the graphics object's back buffer and feeding X input to a sink. Every entry point runs
// on the UI thread (under the editor lock); the connection is never used by two threads at once.
class X11Window : public IPlatformWindow
{
public:
  explicit X11Window(IInputSink& sink);
  ~X11Window() override;
  X11Window(const X11Window&) = delete;
  X11Window& operator=(const X11Window&) = delete;

  bool Open(void* parent, int windowWidth, int windowHeight) override;
  void Close() override;
  void* NativeHandle() const override;
  void Resize(int windowWidth, int windowHeight) override;
  void Present(const BackBufferView& buffer, const WindowRect& changed) override;
  void SetCursor(ECursor cursor) override;
  void HideCursor(bool hide, bool lock) override;
  void PumpEvents() override;

  // Waits until the server has handled every request of our connection: another connection's
  // screenshot then shows what was presented (tests compare pixels after it).
  void Sync();

  // The host destroyed our window (with its parent): nothing more is drawn or sent for it.
  bool IsGone() const { return mGone; }
  // Our window and every ancestor are mapped and the server does not report it fully covered.
  // While not, presents copy nothing; once it is again, exposes wait for the next present,
  // which copies the whole window.
  bool CanBeSeen() const override { return mViewable; }

  static constexpr int kMaxSide = 16384;

  // Whether an open in `parent` can make its window there: false for a window nothing can be
  // drawn into, which never changes, and for one that is gone. On a connection of its own; any
  // thread.
  static bool CanDrawInto(void* parent);

private:
  void CopyToWindow(const BackBufferView& buffer, WindowRect area);
  void CopyConverted(const BackBufferView& buffer, const WindowRect& area);
  // True when the event may change whether the window can be seen.
  bool HandleEvent(XEvent& event, std::vector<WindowRect>& exposed);
  void HandleMotion(const XMotionEvent& motion);
  void Deliver(InputEvent event);
  void FollowFocusWish();
  void MarkGone();
  void WatchAncestors();
  bool IsWatched(Window window) const;
  void UpdateViewable();
  Cursor CursorFor(ECursor cursor);

  IInputSink& mSink;
  Display* mDisplay = nullptr;
  Window mParent = 0;
  Window mWindow = 0;
  Visual* mVisual = nullptr;
  int mDepth = 0;
  bool mDirectFormat = false;   // the visual takes the back buffer's bytes as they are
  Colormap mColormap = 0;
  GC mGC = nullptr;
  bool mGone = false;
  int mWidth = 0, mHeight = 0;

  // The host's windows from our parent up to the root's child: their map changes (and a
  // reparenting, which replaces the chain) reach us on our own connection.
  std::vector<Window> mAncestors;
  bool mMapped = false;           // our window and its ancestors, as the server last said
  bool mFullyObscured = false;    // VisibilityNotify; servers with compositing never report it
  bool mViewable = false;
  bool mStale = false;            // shown again: the window waits for a whole present

  // The last presented back buffer; exposes copy from it. Forgotten on resize until the next
  // present, because the graphics object reallocates it.
  BackBufferView mLastBuffer{nullptr, 0, 0, 0};

  std::array<Cursor, 4> mCursors{};
  Cursor mBlankCursor = 0;
  ECursor mCursor = ECursor::Arrow;
  bool mHidden = false, mLocked = false;
  int mHideX = 0, mHideY = 0;
  float mVirtualX = 0.0f, mVirtualY = 0.0f;

  int mButtonsDown = 0;
  bool mFocused = false;
  bool mPumping = false;
};
} // namespace iplug::igraphics::x11
