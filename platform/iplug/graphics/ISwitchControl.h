#pragma once

#include "platform/iplug/graphics/IBitmapBase.h"
#include "platform/iplug/graphics/IControl.h"

namespace iplug::igraphics
{
// A control stepping through nStates values on each press; a double click arrives as a press.
class ISwitchControlBase : public IControl
{
public:
  ISwitchControlBase(const IRECT& bounds, int paramIdx = kNoParameter, IActionFunction action = nullptr,
                     int numStates = 2);

  // value + 1/(N - 1) (+ 1 when N < 2); above 1.001 back to 0; dirty with trigger.
  void OnPress(float x, float y, const IMouseMod& mod) override;
  void OnRelease(float x, float y, const IMouseMod& mod) override;

  int GetNumStates() const { return mNumStates; }

protected:
  int mNumStates;
  bool mMouseDown = false;
};

// A switch drawn from a bitmap with one frame per state; reloaded at a new draw scale.
class IBSwitchControl : public ISwitchControlBase, public IBitmapBase
{
public:
  // The rectangle is one frame with its top-left corner at (x, y).
  IBSwitchControl(float x, float y, const IBitmap& bitmap, int paramIdx = kNoParameter);

  void OnScaleChanged() override;
  void Paint(IGraphics& g) override;
};
} // namespace iplug::igraphics
