#pragma once

#include "platform/iplug/graphics/IControl.h"

namespace iplug::igraphics
{
// The handle in the bottom-right corner that resizes or rescales the editor. It lives apart
// from the control list and is hit-tested before it.
class ICornerResizerControl : public IControl
{
public:
  // Starts as the size x size square in the corner of graphicsBounds, inset 1 pixel each side.
  ICornerResizerControl(const IRECT& graphicsBounds, float size);

  // Starts the resize gesture.
  void OnPress(float x, float y, const IMouseMod& mod) override;
  // Back to the initial editor size.
  void OnDoubleClick(float x, float y, const IMouseMod& mod) override;
  // The diagonal resize cursor while over the handle.
  void OnHover(float x, float y, const IMouseMod& mod) override;
  void OnLeave() override;
  // Back into the corner of the current editor size.
  void OnScaleChanged() override;
  void OnBoundsChanged() override;
  void Paint(IGraphics& g) override;

  float GetHandleSize() const { return mSize; }
  const IRECT& GetInitialGraphicsBounds() const { return mInitialGraphicsBounds; }

protected:
  void Reposition();

  float mSize;
  IRECT mInitialGraphicsBounds;
};
} // namespace iplug::igraphics
