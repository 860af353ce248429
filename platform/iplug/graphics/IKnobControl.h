#pragma once

#include "platform/iplug/graphics/IBitmapBase.h"
#include "platform/iplug/graphics/IControl.h"

namespace iplug::igraphics
{
// A knob turned by dragging. Direction 0 vertical, 1 horizontal, 2 vertical inverted; a drag of
// gearing control heights (or widths) covers the whole range.
class IKnobControlBase : public IControl
{
public:
  IKnobControlBase(const IRECT& bounds, int paramIdx = kNoParameter, int direction = 0, double gearing = 4.0);

  void OnPress(float x, float y, const IMouseMod& mod) override;
  void OnRelease(float x, float y, const IMouseMod& mod) override;
  void OnDragBy(float x, float y, float dX, float dY, const IMouseMod& mod) override;

  int GetDirection() const { return mDirection; }
  double GetGearing() const { return mGearing; }
  void SetGearing(double gearing) { mGearing = gearing; }

protected:
  bool mHideCursorOnDrag = true;
  int mDirection;
  double mGearing;
  bool mMouseDown = false;
  double mMouseDragValue = 0.0;
};

// A knob drawn from a film strip; the strip is loaded again when the draw scale changes.
class IBKnobControl : public IKnobControlBase, public IBitmapBase
{
public:
  // The rectangle is one frame with its top-left corner at (x, y).
  IBKnobControl(float x, float y, const IBitmap& bitmap, int paramIdx = kNoParameter, int direction = 0,
                double gearing = 4.0);

  void OnScaleChanged() override;
  void Paint(IGraphics& g) override;
};
} // namespace iplug::igraphics
