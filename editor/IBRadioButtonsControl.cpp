/*
 * Implements the radio group. A press sets the bound parameter to the value of the button under
 * the point, and Paint draws each button's bitmap with the button for the current value lit.
 */
#include "editor/IBRadioButtonsControl.h"

#include "platform/iplug/IPlugParameter.h"
#include "platform/iplug/graphics/IGraphics.h"

using namespace iplug::igraphics;

IBRadioButtonsControl::IBRadioButtonsControl(const IRECT& bounds, int paramIdx, std::vector<Button> buttons,
                                             bool toggle)
  : IControl(bounds, paramIdx), mToggle(toggle)
{
  // Rectangles and bitmaps are split into two vectors that share indices.
  for (auto& b : buttons)
  {
    mButtonRects.push_back(b.rect);
    mButtonBitmaps.push_back(std::move(b.bitmap));
  }
  SetDblAsSingleClick(true);
}

void IBRadioButtonsControl::OnPress(float x, float y, const IMouseMod&)
{
  // Every button holding the point is applied in order, so with overlapping buttons the last wins.
  for (int i = 0; i < NButtons(); ++i)
  {
    const IRECT& r = mButtonRects[static_cast<size_t>(i)];
    if (r.Empty() || !r.Contains(x, y)) continue;
    const iplug::IParam* param = GetParam();
    if (!param) return;
    int h = i;
    // In toggle mode with value 2 (button 1 lit), pressing button 1 gives 0 and turns it off,
    // while pressing button 0 gives 1.
    if (mToggle) h = (i + 1 == param->Int()) ? 0 : i + 1;
    // Constrain keeps h inside the parameter's range before it is normalized.
    SetValue(param->ToNormalized(param->Constrain(h)));
    SetDirty(true);
  }
}

void IBRadioButtonsControl::Paint(IGraphics& g)
{
  const iplug::IParam* param = GetParam();
  if (!param) return;
  const int p = param->Int();
  const int lit = mToggle ? p - 1 : p;
  const bool noneLit = mToggle && p == 0;
  if (!noneLit && (lit < 0 || lit >= NButtons())) return; // a value no button stands for
  for (int i = 0; i < NButtons(); ++i)
    g.DrawBitmap(mButtonBitmaps[static_cast<size_t>(i)], mButtonRects[static_cast<size_t>(i)], i == lit ? 2 : 1,
                 &GetBlend());
}
