#pragma once

#include "platform/iplug/graphics/IBitmapBase.h"
#include "platform/iplug/graphics/IControl.h"

// The small button that asks for an update check.
class IBUpdateControlKS : public iplug::igraphics::IControl, public iplug::igraphics::IBitmapBase
{
public:
  IBUpdateControlKS(float x, float y, const iplug::igraphics::IBitmap& bitmap, int actionId)
    : IControl(iplug::igraphics::IRECT::MakeXYWH(x, y, static_cast<float>(bitmap.FW()),
                                                 static_cast<float>(bitmap.FH()))),
      IBitmapBase(bitmap), mActionId(actionId)
  {
    SetTooltip("Click to check for updates");
  }

  int GetActionId() const { return mActionId; }

private:
  int mActionId;
};
