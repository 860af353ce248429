#pragma once

#include "editor/PopupMenuStyle.h"
#include "platform/iplug/graphics/IControl.h"

// A selector that shows the value's display text, or nothing when invisible (it still takes
// the mouse), and picks it from a menu of the parameter's display texts.
class IVPopupMenuKS : public iplug::igraphics::IControl
{
public:
  IVPopupMenuKS(const iplug::igraphics::IRECT& bounds, int paramIdx, const iplug::igraphics::IText& text,
                bool wheelEnabled, bool visible);

  void OnPress(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
  void OnWheel(float x, float y, const iplug::igraphics::IMouseMod& mod, float d) override;
  void Paint(iplug::igraphics::IGraphics& g) override;
  void SetDisabledState(bool disabled) override { IControl::SetDisabledState(disabled); }

  bool WheelEnabled() const { return mWheelEnabled; }
  bool IsVisible() const { return mVisible; }
  const PopupMenuStyle& GetStyle() const { return mStyle; }

protected:
  bool mWheelEnabled;
  bool mVisible;
  // Draws mStyle's background and frame under the text; nothing in the editor sets it.
  bool mStyledBackground = false;
  PopupMenuStyle mStyle = kDefaultPopupMenuStyle;
  iplug::igraphics::IPattern mBackgroundPattern{iplug::igraphics::COLOR_BLACK};

private:
  void PaintStyledBackground(iplug::igraphics::IGraphics& g);
};
