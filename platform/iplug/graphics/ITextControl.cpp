/*
 * A control that fills its rectangle with a background colour and draws a string over it,
 * optionally resizing itself to fit the measured text.
 */
#include "platform/iplug/graphics/ITextControl.h"

#include "platform/iplug/graphics/IGraphics.h"

namespace iplug::igraphics
{
ITextControl::ITextControl(const IRECT& bounds, const char* str, const IText& text, const IColor& bgColor,
                           bool setBoundsBasedOnStr)
  : IControl(bounds), mStr(str ? str : ""), mBGColor(bgColor), mSetBoundsBasedOnStr(setBoundsBasedOnStr)
{
  SetTextStyle(text);
}

void ITextControl::OnInit()
{
  if (mSetBoundsBasedOnStr) SetBoundsBasedOnStr();
}

void ITextControl::Paint(IGraphics& g)
{
  g.FillRect(mBGColor, GetRECT(), &GetBlend());
  if (!mStr.empty()) g.DrawText(GetTextStyle(), mStr.c_str(), GetRECT(), &GetBlend());
}

void ITextControl::SetStr(const char* str)
{
  mStr = str ? str : "";
  if (mSetBoundsBasedOnStr) SetBoundsBasedOnStr();
}

void ITextControl::SetBoundsBasedOnStr()
{
  // Does nothing until the control is attached to a UI, which is why OnInit repeats the fit when
  // asked to.
  if (!GetUI()) return;
  IRECT box = GetRECT();
  GetUI()->MeasureText(GetTextStyle(), mStr.c_str(), box);
  SetTargetAndDrawRECTs(GetRECT().GetCentredInside(box.W(), box.H()));
}
} // namespace iplug::igraphics
