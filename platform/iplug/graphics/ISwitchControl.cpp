/*
 * Switch controls that step a normalised value through evenly spaced states on each press and wrap
 * to 0 after the last; the bitmap variant takes its state count and size from the bitmap's frames.
 */
#include "platform/iplug/graphics/ISwitchControl.h"

#include "platform/iplug/graphics/IGraphics.h"

namespace iplug::igraphics
{
ISwitchControlBase::ISwitchControlBase(const IRECT& bounds, int paramIdx, IActionFunction action, int numStates)
  : IControl(bounds, paramIdx, std::move(action)), mNumStates(numStates)
{
  SetDblAsSingleClick(true);
}

void ISwitchControlBase::OnPress(float, float, const IMouseMod&)
{
  mMouseDown = true;
  // N = 3 gives 0, 0.5, 1, then 1.5 wraps to 0; the 1.001 limit lets a last step that rounds just
  // above 1 still land on 1.
  double v = GetValue() + (mNumStates < 2 ? 1.0 : 1.0 / (mNumStates - 1));
  if (v > 1.001) v = 0.0;
  SetValue(v);
  SetDirty(true);
}

void ISwitchControlBase::OnRelease(float, float, const IMouseMod&)
{
  mMouseDown = false;
  SetDirty(false);
}

IBSwitchControl::IBSwitchControl(float x, float y, const IBitmap& bitmap, int paramIdx)
  : ISwitchControlBase(IRECT::MakeXYWH(x, y, static_cast<float>(bitmap.FW()), static_cast<float>(bitmap.FH())),
                       paramIdx, nullptr, bitmap.N()),
    IBitmapBase(bitmap)
{
}

void IBSwitchControl::OnScaleChanged()
{
  if (GetUI()) mBitmap = GetUI()->GetScaledBitmap(mBitmap);
}

void IBSwitchControl::Paint(IGraphics& g) { DrawBitmap(g, *this); }
} // namespace iplug::igraphics
