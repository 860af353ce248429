#pragma once

#include "platform/iplug/graphics/IBitmapBase.h"
#include "platform/iplug/graphics/IControl.h"

// The small button that asks for an update check. It shows frame 2 only under the pointer,
// whatever value is written to it.
class IBUpdateControlKS : public iplug::igraphics::IControl, public iplug::igraphics::IBitmapBase
{
public:
  IBUpdateControlKS(float x, float y, const iplug::igraphics::IBitmap& bitmap, int actionId);

  void OnPress(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
  void OnRelease(float, float, const iplug::igraphics::IMouseMod&) override {}
  void OnDragBy(float, float, float, float, const iplug::igraphics::IMouseMod&) override {}
  // Nothing, so a double click sends once.
  void OnDoubleClick(float, float, const iplug::igraphics::IMouseMod&) override {}
  void OnWheel(float, float, const iplug::igraphics::IMouseMod&, float) override {}
  void OnHover(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
  void OnLeave() override;
  void Paint(iplug::igraphics::IGraphics& g) override;
  // The value stays 0.
  void AcceptValue(double, int) override {}

  int GetActionId() const { return mActionId; }
  bool IsHovered() const { return mHovered; }

private:
  int mActionId;
  bool mHovered = false;
};
