#pragma once

#include "platform/iplug/graphics/IBitmapBase.h"
#include "platform/iplug/graphics/IControl.h"

// A bitmap that only shows the frame of its value: background, meter faces, needles, lamps.
// It takes the mouse but does nothing with it, so nothing beneath sees a press.
class IBBitmapControlKS : public iplug::igraphics::IControl, public iplug::igraphics::IBitmapBase
{
public:
  IBBitmapControlKS(float x, float y, const iplug::igraphics::IBitmap& bitmap);

  void OnPress(float, float, const iplug::igraphics::IMouseMod&) override {}
  void OnRelease(float, float, const iplug::igraphics::IMouseMod&) override {}
  void OnDragBy(float, float, float, float, const iplug::igraphics::IMouseMod&) override {}
  void OnDoubleClick(float, float, const iplug::igraphics::IMouseMod&) override {}
  void OnWheel(float, float, const iplug::igraphics::IMouseMod&, float) override {}
  void Paint(iplug::igraphics::IGraphics& g) override;
};
