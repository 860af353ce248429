#pragma once

#include <vector>

#include "platform/iplug/graphics/IPlatformWindow.h"

namespace iplug::igraphics
{
// The window of an editor without a native parent: nothing is shown; what the graphics object
// asks of its window is recorded for tests.
class HeadlessWindow : public IPlatformWindow
{
public:
  struct CursorHide
  {
    bool hide;
    bool lock;
  };

  bool Open(void* parent, int windowWidth, int windowHeight) override;
  void Close() override { mOpen = false; }
  void* NativeHandle() const override { return nullptr; }
  void Resize(int windowWidth, int windowHeight) override;
  void Present(const BackBufferView& buffer, const WindowRect& changed) override;
  void SetCursor(ECursor cursor) override { mCursor = cursor; }
  void HideCursor(bool hide, bool lock) override { mCursorHides.push_back({hide, lock}); }
  void PumpEvents() override {}

  bool IsOpen() const { return mOpen; }
  int Width() const { return mWidth; }
  int Height() const { return mHeight; }
  ECursor Cursor() const { return mCursor; }
  const std::vector<CursorHide>& CursorHides() const { return mCursorHides; }
  // Window sizes asked for after opening, in order.
  const std::vector<WindowRect>& Resizes() const { return mResizes; }
  int Presents() const { return mPresents; }

private:
  bool mOpen = false;
  int mWidth = 0;
  int mHeight = 0;
  ECursor mCursor = ECursor::Arrow;
  std::vector<CursorHide> mCursorHides;
  std::vector<WindowRect> mResizes;
  int mPresents = 0;
};
} // namespace iplug::igraphics
