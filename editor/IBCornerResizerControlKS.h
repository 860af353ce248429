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
                           int actScaleDoubleClick, int resizeMode);

  // The graphics object's resizer mode a press with these modifiers asks for; current when the
  // resize mode names none.
  static iplug::igraphics::EUIResizerMode ModeFor(int resizeMode, const iplug::igraphics::IMouseMod& mod,
                                                  iplug::igraphics::EUIResizerMode current);

  void OnPress(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
  // Sends the double-click action instead of returning to the initial size.
  void OnDoubleClick(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
  // Sends the rescale action; the corner square is OnBoundsChanged's job.
  void OnScaleChanged() override;
  // The full corner square of the current editor size.
  void OnBoundsChanged() override;
  void Paint(iplug::igraphics::IGraphics& g) override;

  int GetActSizeRescale() const { return mActSizeRescale; }
  int GetActSizeDoubleClick() const { return mActSizeDoubleClick; }
  int GetActScaleRescale() const { return mActScaleRescale; }
  int GetActScaleDoubleClick() const { return mActScaleDoubleClick; }
  int GetResizeMode() const { return mResizeMode; }

private:
  void ChooseMode(const iplug::igraphics::IMouseMod& mod);
  // The action of the graphics object's current mode, when this resizer sends actions.
  void SendForMode(int sizeModeAction, int scaleModeAction);

  int mActSizeRescale;
  int mActSizeDoubleClick;
  int mActScaleRescale;
  int mActScaleDoubleClick;
  int mResizeMode;
  float mDrawOffsetX = 0.f;
  float mDrawOffsetY = 0.f;
};
