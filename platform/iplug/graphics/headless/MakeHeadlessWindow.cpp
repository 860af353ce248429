#include "platform/iplug/graphics/headless/HeadlessWindow.h"

namespace iplug::igraphics
{
// The build without a native window layer: a null parent gets the headless window; a host's
// window gets none, so the editor refuses to open there rather than open invisibly.
std::unique_ptr<IPlatformWindow> MakePlatformWindow(IGraphics&, void* parent)
{
  if (parent) return nullptr;
  return std::make_unique<HeadlessWindow>();
}

bool CanOpenPlatformWindowIn(void* parent) { return !parent; }
} // namespace iplug::igraphics
