#pragma once

#include <memory>

namespace iplug::igraphics
{
enum class ECursor { Arrow, SizeNWSE, Hand, IBeam };

// The back buffer: premultiplied ARGB32 (cairo's CAIRO_FORMAT_ARGB32 layout), window pixels.
struct BackBufferView
{
  const unsigned char* data;
  int width;
  int height;
  int stride;
};

struct WindowRect
{
  int x, y, w, h; // window pixels
};

class IGraphics;

// The native side of an editor: a window that shows the graphics object's back buffer and feeds
// its input back. Every call is made on the UI thread with the editor lock held.
class IPlatformWindow
{
public:
  virtual ~IPlatformWindow() = default;
  // parent: the host's native window (X11: a Window id cast to void*), or null for headless.
  virtual bool Open(void* parent, int windowWidth, int windowHeight) = 0;
  virtual void Close() = 0;
  virtual void* NativeHandle() const = 0; // X11: our child window id; headless: null
  virtual void Resize(int windowWidth, int windowHeight) = 0;
  // The area of the back buffer that changed; the window shows these pixels unchanged.
  virtual void Present(const BackBufferView& buffer, const WindowRect& changed) = 0;
  virtual void SetCursor(ECursor cursor) = 0;
  virtual void HideCursor(bool hide, bool lock) = 0;
  // From the idle/frame pump: read pending native events and feed them to the graphics
  // object's input entry points. Headless: nothing.
  virtual void PumpEvents() = 0;
  // False while the window cannot be seen (it or the host's window unmapped, or fully covered):
  // the graphics object then draws no frame. Headless: always true.
  virtual bool CanBeSeen() const { return true; }
};

// Made by the graphics object: null parent -> headless; otherwise the platform's real window.
// Lives in its own file so the X11 layer can be linked in or left out of a build.
std::unique_ptr<IPlatformWindow> MakePlatformWindow(IGraphics& graphics, void* parent);
// False for a host's window the platform's window can never open in (one nothing can be drawn
// into, one that is gone), asked before any window is made. Null: the headless one, true. Any thread.
bool CanOpenPlatformWindowIn(void* parent);
} // namespace iplug::igraphics
