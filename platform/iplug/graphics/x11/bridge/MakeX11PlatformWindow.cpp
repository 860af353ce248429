#include <memory>

#include "platform/iplug/graphics/headless/HeadlessWindow.h"
#include "platform/iplug/graphics/x11/bridge/X11GraphicsWindow.h"
// After the graphics headers: Xlib defines None as a macro.
#include "platform/iplug/graphics/x11/X11Window.h"

namespace iplug::igraphics
{
// The build with the X11 layer: a host's window gets our X11 window inside it; no parent, the
// headless one.
std::unique_ptr<IPlatformWindow> MakePlatformWindow(IGraphics& graphics, void* parent)
{
  if (!parent) return std::make_unique<HeadlessWindow>();
  return std::make_unique<x11::X11GraphicsWindow>(graphics);
}

bool CanOpenPlatformWindowIn(void* parent) { return !parent || x11::X11Window::CanDrawInto(parent); }
} // namespace iplug::igraphics
