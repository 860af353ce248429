#include "editor/IBSwitchControlKS.h"

#include "platform/iplug/graphics/IGraphics.h"

using namespace iplug::igraphics;

IBSwitchControlKS::IBSwitchControlKS(float x, float y, int paramIdx, const IBitmap& bitmap, bool visible,
                                     bool hoverHighlight)
  : IBSwitchControl(x, y, bitmap, paramIdx), mVisible(visible), mHoverHighlight(hoverHighlight)
{
}

void IBSwitchControlKS::OnHover(float, float, const IMouseMod&)
{
  mHovered = true;
  SetMouseIsOver(true);
  SetDirty(false);
}

void IBSwitchControlKS::OnLeave()
{
  mHovered = false;
  SetMouseIsOver(false);
  SetDirty(false);
}

void IBSwitchControlKS::Paint(IGraphics& g)
{
  if (!mVisible) return;
  if (mHoverHighlight && mHovered) g.FillRoundRect(mHighlightColor, FrameRectIn(GetRECT()), 2.f, &GetBlend());
  DrawBitmap(g, *this);
}
