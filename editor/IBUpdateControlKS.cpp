/*
 * A bitmap button that sends a fixed action id to the editor delegate on press and tracks hover
 * itself to pick its frame; the other mouse events and any incoming value are swallowed.
 */
#include "editor/IBUpdateControlKS.h"

#include "platform/iplug/graphics/IGEditorDelegate.h"
#include "platform/iplug/graphics/IGraphics.h"

using namespace iplug::igraphics;

// The bounds are one bitmap frame wide and high, placed at x, y.
IBUpdateControlKS::IBUpdateControlKS(float x, float y, const IBitmap& bitmap, int actionId)
  : IControl(IRECT::MakeXYWH(x, y, static_cast<float>(bitmap.FW()), static_cast<float>(bitmap.FH()))),
    IBitmapBase(bitmap), mActionId(actionId)
{
  SetTooltip("Click to check for updates");
}

void IBUpdateControlKS::OnPress(float, float, const IMouseMod&)
{
  // Only -1 turns the button off; other negative ids go out as they are.
  if (mActionId != -1)
    if (IGEditorDelegate* dlg = GetDelegate()) dlg->SendActionFromUI(mActionId);
}

void IBUpdateControlKS::OnHover(float, float, const IMouseMod&)
{
  mHovered = true;
  // Asks only for a redraw; false keeps the action function from firing.
  SetDirty(false);
}

void IBUpdateControlKS::OnLeave()
{
  mHovered = false;
  SetDirty(false);
}

void IBUpdateControlKS::Paint(IGraphics& g)
{
  g.DrawBitmap(mBitmap, FrameRectIn(GetRECT()), mHovered ? 2 : 1, &GetBlend());
}
