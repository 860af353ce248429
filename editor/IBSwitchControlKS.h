#pragma once

#include "platform/iplug/graphics/ISwitchControl.h"

// An on/off button bound to a two-valued parameter; a press steps it as the framework's switch does.
class IBSwitchControlKS : public iplug::igraphics::IBSwitchControl
{
public:
  IBSwitchControlKS(float x, float y, int paramIdx, const iplug::igraphics::IBitmap& bitmap, bool visible,
                    bool hoverHighlight);

  void Paint(iplug::igraphics::IGraphics& g) override;

  bool IsVisible() const { return mVisible; }
  bool HasHoverHighlight() const { return mHoverHighlight; }

private:
  // When false nothing is drawn; the mouse is still taken.
  bool mVisible;
  // A faint rounded rectangle under the bitmap while hovered (the framework's mouse-over flag,
  // which hover and leave set with a redraw).
  bool mHoverHighlight;
  iplug::igraphics::IColor mHighlightColor{16, 255, 255, 255};
};
