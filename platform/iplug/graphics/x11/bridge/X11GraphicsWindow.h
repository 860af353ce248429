#pragma once

#include <memory>

#include "platform/iplug/graphics/IPlatformWindow.h"
#include "platform/iplug/graphics/x11/X11Input.h"

namespace iplug::igraphics
{
class IGraphics;
}

namespace iplug::igraphics::x11
{
class X11Window;

// The X11 window of a graphics object: the window's input goes to the graphics object's entry
// points. UI thread only (the editor lock), like the graphics object itself.
class X11GraphicsWindow : public IPlatformWindow, private IInputSink
{
public:
  explicit X11GraphicsWindow(IGraphics& graphics);
  ~X11GraphicsWindow() override;

  bool Open(void* parent, int w, int h) override;
  void Close() override;
  void* NativeHandle() const override;
  void Resize(int w, int h) override;
  void Present(const BackBufferView& buffer, const WindowRect& changed) override;
  void SetCursor(ECursor cursor) override;
  void HideCursor(bool hide, bool lock) override;
  void PumpEvents() override;
  bool CanBeSeen() const override;

private:
  void OnInput(const InputEvent& event) override;
  bool WantsKeyboardFocus() const override;

  IGraphics& mGraphics;
  std::unique_ptr<X11Window> mWindow;   // its X headers stay in its own files
};
} // namespace iplug::igraphics::x11
