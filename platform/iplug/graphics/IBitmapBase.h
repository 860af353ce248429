#pragma once

#include "platform/iplug/graphics/IBitmap.h"
#include "platform/iplug/graphics/IGraphicsStructs.h"

namespace iplug::igraphics
{
class IControl;
class IGraphics;

// The bitmap part of a bitmap control.
class IBitmapBase
{
public:
  explicit IBitmapBase(const IBitmap& bitmap) : mBitmap(bitmap) {}
  virtual ~IBitmapBase() = default;

  // The 1-based frame a value shows: 1 below 2 frames, else 1 + int(value (N - 1) + 0.5) held
  // in 1..N. NaN and -infinity give 1, +infinity N.
  static int FrameForValue(double value, int nFrames);

  // The frame of the control's value, frame-sized and centred in its rectangle, with its blend.
  void DrawBitmap(IGraphics& g, const IControl& control) const;
  // The frame-sized rectangle centred in r.
  IRECT FrameRectIn(const IRECT& r) const;

  const IBitmap& GetBitmap() const { return mBitmap; }
  void SetBitmap(const IBitmap& bitmap) { mBitmap = bitmap; }

protected:
  IBitmap mBitmap;
};
} // namespace iplug::igraphics
