/*
 * Draws the switch's bitmap frame for its value, or nothing when invisible; with the highlight on,
 * a faint rounded fill goes under the bitmap while the pointer is over it.
 */
#include "editor/IBSwitchControlKS.h"

#include "platform/iplug/graphics/IGraphics.h"

using namespace iplug::igraphics;

IBSwitchControlKS::IBSwitchControlKS(float x, float y, int paramIdx, const IBitmap& bitmap, bool visible,
                                     bool hoverHighlight)
  : IBSwitchControl(x, y, bitmap, paramIdx), mVisible(visible), mHoverHighlight(hoverHighlight)
{
}

void IBSwitchControlKS::Paint(IGraphics& g)
{
  if (!mVisible) return;
  if (mHoverHighlight && GetMouseIsOver()) g.FillRoundRect(mHighlightColor, FrameRectIn(GetRECT()), 2.f, &GetBlend());
  DrawBitmap(g, *this);
}
