#pragma once

#include "platform/iplug/graphics/IBitmapBase.h"
#include "platform/iplug/graphics/IControl.h"

// A selector that shows the value as a bitmap frame and picks it from a menu of the
// parameter's display texts.
class IBPopupMenuKS : public iplug::igraphics::IControl, public iplug::igraphics::IBitmapBase
{
public:
  // Hidden draws nothing but still takes the mouse; hover frames show frame 2 under the pointer
  // instead of the value's frame.
  IBPopupMenuKS(float x, float y, int paramIdx, const iplug::igraphics::IBitmap& bitmap, bool wheelEnabled,
                bool hidden, bool hoverFrames);

  void OnPress(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
  void OnWheel(float x, float y, const iplug::igraphics::IMouseMod& mod, float d) override;
  void OnHover(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
  void OnLeave() override;
  void OnScaleChanged() override;
  void Paint(iplug::igraphics::IGraphics& g) override;
  void SetDisabledState(bool disabled) override { IControl::SetDisabledState(disabled); }

  bool WheelEnabled() const { return mWheelEnabled; }
  bool IsHiddenSelector() const { return mHidden; }
  bool HasHoverFrames() const { return mHoverFrames; }
  bool IsHovered() const { return mHovered; }
  // The 1-based frame Paint draws.
  int CurrentFrame() const;

private:
  bool mWheelEnabled;
  bool mHidden;
  bool mHoverFrames;
  bool mHovered = false;
};
