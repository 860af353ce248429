/*
 * Sizes the control to one frame of its bitmap at the given point and paints the frame through
 * IBitmapBase.
 */
#include "editor/IBBitmapControlKS.h"

using namespace iplug::igraphics;

IBBitmapControlKS::IBBitmapControlKS(float x, float y, const IBitmap& bitmap)
  : IControl(IRECT::MakeXYWH(x, y, static_cast<float>(bitmap.FW()), static_cast<float>(bitmap.FH()))),
    IBitmapBase(bitmap)
{
}

void IBBitmapControlKS::Paint(IGraphics& g) { DrawBitmap(g, *this); }
