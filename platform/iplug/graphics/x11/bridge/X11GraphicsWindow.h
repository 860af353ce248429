#pragma once

#include "platform/iplug/graphics/IPlatformWindow.h"
#include "platform/iplug/graphics/x11/X11Window.h"

namespace iplug::igraphics
{
class IGraphics;
}

namespace iplug::igraphics::x11
{
// The X11 window of a graphics object: the window's input goes to the graphics object's entry
// points. UI thread only (the editor lock), like the graphics object itself.
class X11GraphicsWindow : public IPlatformWindow, private IInputSink
{
public:
  explicit X11GraphicsWindow(IGraphics& graphics) : mGraphics(graphics), mWindow(*this) {}

  bool Open(void* parent, int w, int h) override { return mWindow.Open(parent, w, h); }
  void Close() override { mWindow.Close(); }
  void* NativeHandle() const override { return mWindow.NativeHandle(); }
  void Resize(int w, int h) override { mWindow.Resize(w, h); }
  void Present(const BackBufferView& buffer, const WindowRect& changed) override { mWindow.Present(buffer, changed); }
  void SetCursor(ECursor cursor) override { mWindow.SetCursor(cursor); }
  void HideCursor(bool hide, bool lock) override { mWindow.HideCursor(hide, lock); }
  void PumpEvents() override { mWindow.PumpEvents(); }

private:
  void OnInput(const InputEvent& event) override;
  bool WantsKeyboardFocus() const override;

  IGraphics& mGraphics;
  X11Window mWindow;
};
} // namespace iplug::igraphics::x11
