/*
 * A text selector bound to a parameter. A press opens the parameter's menu through the framework's
 * prompt, and the wheel steps it when enabled. Painting draws an optional styled background, then
 * the value's display text, read afresh on each paint.
 */
#include "editor/IVPopupMenuKS.h"

#include "editor/SelectorWheel.h"
#include "platform/iplug/IPlugParameter.h"
#include "platform/iplug/graphics/IGraphics.h"

using namespace iplug::igraphics;

IVPopupMenuKS::IVPopupMenuKS(const IRECT& bounds, int paramIdx, const IText& text, bool wheelEnabled, bool visible)
  : IControl(bounds, paramIdx), mWheelEnabled(wheelEnabled), mVisible(visible)
{
  SetTextStyle(text);
  // A quick second click opens the menu again instead of counting as a double click.
  SetDblAsSingleClick(true);
}

void IVPopupMenuKS::OnPress(float, float, const IMouseMod&) { PromptUserInput(0); }

void IVPopupMenuKS::OnWheel(float, float, const IMouseMod&, float d)
{
  if (mWheelEnabled) StepSelectorByWheel(*this, d);
}

void IVPopupMenuKS::PaintStyledBackground(IGraphics& g)
{
  const IRECT& r = GetRECT();
  // Without path support the fill is a plain rectangle of the pattern's color, while the frame
  // below still uses path calls.
  if (g.HasPathSupport())
  {
    // A negative corner radius is drawn as square corners.
    g.PathRoundRect(r, mStyle.mCornerRadius > 0.f ? mStyle.mCornerRadius : 0.f);
    g.PathFill(mBackgroundPattern);
  }
  else
    g.FillRect(mBackgroundPattern.mColor, r);
  if (!mStyle.mDrawFrame) return;
  g.PathRoundRect(r, mStyle.mCornerRadius > 0.f ? mStyle.mCornerRadius : 0.f);
  g.PathStroke(IPattern(mStyle.mFrameColor), mStyle.mFrameWidth, &GetBlend());
}

void IVPopupMenuKS::Paint(IGraphics& g)
{
  if (!mVisible) return;
  if (mStyledBackground) PaintStyledBackground(g);
  const iplug::IParam* param = GetParam();
  if (!param) return;
  // The control's value, so the text changes with the redraw that a new value asks for.
  g.DrawText(GetTextStyle(), param->GetDisplay(param->FromNormalized(GetValue())).c_str(), GetRECT());
}
