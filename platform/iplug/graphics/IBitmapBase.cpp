/*
 * Chooses and draws the frame of a multi-frame bitmap that matches a control's value.
 */
#include "platform/iplug/graphics/IBitmapBase.h"

#include <cmath>

#include "platform/iplug/graphics/IControl.h"
#include "platform/iplug/graphics/IGraphics.h"

namespace iplug::igraphics
{
int IBitmapBase::FrameForValue(double value, int nFrames)
{
  // !(value > -HUGE_VAL) also catches NaN, since every comparison with NaN is false.
  if (nFrames < 2 || !(value > -HUGE_VAL)) return 1; // NaN and -infinity too
  if (value == HUGE_VAL) return nFrames;
  // With 5 frames, value 0.5 gives pos 2.5 and frame 3, and value 1.2 gives pos 5.3, held at 5.
  // The range checks come before the int cast, so an out-of-range double is never converted.
  const double pos = value * (nFrames - 1) + 0.5;
  if (pos < 0.0) return 1;
  if (pos >= nFrames) return nFrames;
  const int frame = 1 + static_cast<int>(pos);
  return frame > nFrames ? nFrames : frame;
}

IRECT IBitmapBase::FrameRectIn(const IRECT& r) const
{
  return r.GetCentredInside(static_cast<float>(mBitmap.FW()), static_cast<float>(mBitmap.FH()));
}

void IBitmapBase::DrawBitmap(IGraphics& g, const IControl& control) const
{
  const int frame = FrameForValue(control.GetValue(), mBitmap.N());
  g.DrawBitmap(mBitmap, FrameRectIn(control.GetRECT()), frame, &control.GetBlend());
}
} // namespace iplug::igraphics
