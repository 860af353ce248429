/*
 * Turns mouse drags into a parameter value in 0..1. OnPress takes the current value as the start
 * of the drag. Each OnDragBy adds the move, scaled by the target size and the gearing, clamps the
 * result and sets it. OnRelease shows the cursor again and repaints. IBKnobControl paints the
 * frame of a bitmap that matches its value.
 */
#include "platform/iplug/graphics/IKnobControl.h"

#include <algorithm>

#include "platform/iplug/graphics/IGraphics.h"

namespace iplug::igraphics
{
IKnobControlBase::IKnobControlBase(const IRECT& bounds, int paramIdx, int direction, double gearing)
  : IControl(bounds, paramIdx), mDirection(direction), mGearing(gearing)
{
}

void IKnobControlBase::OnPress(float, float, const IMouseMod&)
{
  mMouseDown = true;
  mMouseDragValue = GetValue();
  if (mHideCursorOnDrag && GetUI()) GetUI()->HideMouseCursor(true, true);
}

void IKnobControlBase::OnRelease(float, float, const IMouseMod&)
{
  mMouseDown = false;
  if (mHideCursorOnDrag && GetUI()) GetUI()->HideMouseCursor(false);
  SetDirty(false);
}

void IKnobControlBase::OnDragBy(float, float, float dX, float dY, const IMouseMod&)
{
  const IRECT& r = GetTargetRECT();
  // A gearing of zero or less is treated as 1.
  const double gearing = mGearing > 0.0 ? mGearing : 1.0;
  if (mDirection == 1)
    mMouseDragValue += r.W() > 0.f ? dX / r.W() / gearing : 0.0;
  else
  {
    // Example: with a height of 50 and gearing 4, an upward move of dY -10 gives -10/-50/4 =
    // +0.05. Direction 2 reverses the sign.
    const double span = r.T - r.B; // negative: upwards raises the value
    const double step = span != 0.0 ? dY / span / gearing : 0.0;
    mMouseDragValue += mDirection == 2 ? -step : step;
  }
  // The running value is clamped, so dragging past either end does not build up an excess that
  // must be undone before the value moves again.
  mMouseDragValue = std::clamp(mMouseDragValue, 0.0, 1.0);
  SetValue(mMouseDragValue);
  SetDirty(true);
}

IBKnobControl::IBKnobControl(float x, float y, const IBitmap& bitmap, int paramIdx, int direction, double gearing)
  : IKnobControlBase(IRECT::MakeXYWH(x, y, static_cast<float>(bitmap.FW()), static_cast<float>(bitmap.FH())), paramIdx,
                     direction, gearing),
    IBitmapBase(bitmap)
{
}

void IBKnobControl::OnScaleChanged()
{
  // The bitmap is swapped for the one that matches the new draw scale.
  if (GetUI()) mBitmap = GetUI()->GetScaledBitmap(mBitmap);
}

void IBKnobControl::Paint(IGraphics& g) { DrawBitmap(g, *this); }
} // namespace iplug::igraphics
