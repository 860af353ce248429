#pragma once

#include "platform/iplug/graphics/IBitmapBase.h"
#include "platform/iplug/graphics/ICornerResizerControl.h"

// The bitmap handle in the editor's bottom-right corner. Every change of the editor's scale is
// sent to the plug-in as an action, so "GUI Scale" follows the editor.
class IBCornerResizerControlKS : public iplug::igraphics::ICornerResizerControl, public iplug::igraphics::IBitmapBase
{
public:
  // Resize mode: 0 scale with Ctrl else size, 1 size, 2 scale; negative sends no actions.
  IBCornerResizerControlKS(const iplug::igraphics::IRECT& graphicsBounds, const iplug::igraphics::IBitmap& bitmap,
                           int actSizeRescale, int actSizeDoubleClick, int actScaleRescale,
                           int actScaleDoubleClick, int resizeMode, float drawOffsetX = 0.f,
                           float drawOffsetY = 0.f);

  void OnScaleChanged() override;
  // The full corner square of the current editor size.
  void OnBoundsChanged() override;

  int GetActSizeRescale() const { return mActSizeRescale; }
  int GetActSizeDoubleClick() const { return mActSizeDoubleClick; }
  int GetActScaleRescale() const { return mActScaleRescale; }
  int GetActScaleDoubleClick() const { return mActScaleDoubleClick; }
  int GetResizeMode() const { return mResizeMode; }

private:
  int mActSizeRescale;
  int mActSizeDoubleClick;
  int mActScaleRescale;
  int mActScaleDoubleClick;
  int mResizeMode;
  float mDrawOffsetX;
  float mDrawOffsetY;
};
