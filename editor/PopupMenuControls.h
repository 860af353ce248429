#pragma once

#include "platform/iplug/graphics/IBitmapBase.h"
#include "platform/iplug/graphics/IControl.h"

// Selectors that pick a value of an enumerated parameter from a menu of its display texts.

// Shows the value as a bitmap frame.
class IBPopupMenuKS : public iplug::igraphics::IControl, public iplug::igraphics::IBitmapBase
{
public:
  IBPopupMenuKS(float x, float y, int paramIdx, const iplug::igraphics::IBitmap& bitmap, bool wheelEnabled,
                bool hidden, bool hoverFrames)
    : IControl(iplug::igraphics::IRECT::MakeXYWH(x, y, static_cast<float>(bitmap.FW()),
                                                 static_cast<float>(bitmap.FH())),
               paramIdx),
      IBitmapBase(bitmap), mWheelEnabled(wheelEnabled), mHidden(hidden), mHoverFrames(hoverFrames)
  {
    SetDblAsSingleClick(true);
  }

  bool WheelEnabled() const { return mWheelEnabled; }
  bool IsHiddenSelector() const { return mHidden; }
  bool HasHoverFrames() const { return mHoverFrames; }

private:
  bool mWheelEnabled;
  bool mHidden;
  bool mHoverFrames;
};

// Shows the value as text, or nothing when invisible.
class IVPopupMenuKS : public iplug::igraphics::IControl
{
public:
  IVPopupMenuKS(const iplug::igraphics::IRECT& bounds, int paramIdx, const iplug::igraphics::IText& text,
                bool wheelEnabled, bool visible)
    : IControl(bounds, paramIdx), mWheelEnabled(wheelEnabled), mVisible(visible)
  {
    SetTextStyle(text);
    SetDblAsSingleClick(true);
  }

  bool WheelEnabled() const { return mWheelEnabled; }
  bool IsVisible() const { return mVisible; }

private:
  bool mWheelEnabled;
  bool mVisible;
};
