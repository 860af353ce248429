/*
 * Records the sizes and presents asked of a window without showing anything.
 */
#include "platform/iplug/graphics/headless/HeadlessWindow.h"

namespace iplug::igraphics
{
bool HeadlessWindow::Open(void*, int windowWidth, int windowHeight)
{
  mOpen = true;
  mWidth = windowWidth;
  mHeight = windowHeight;
  return true;
}

void HeadlessWindow::Resize(int windowWidth, int windowHeight)
{
  mWidth = windowWidth;
  mHeight = windowHeight;
  // Only resizes after opening are kept, each at origin 0, 0.
  mResizes.push_back({0, 0, windowWidth, windowHeight});
}

void HeadlessWindow::Present(const BackBufferView&, const WindowRect&) { ++mPresents; }
} // namespace iplug::igraphics
