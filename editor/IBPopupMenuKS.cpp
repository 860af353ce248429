/*
 * Implements the bitmap selector. A press opens the parameter's value menu, the wheel steps the
 * value when enabled, hover changes the frame only in hover-frame mode, and Paint draws the frame
 * that CurrentFrame picks.
 */
#include "editor/IBPopupMenuKS.h"

#include "editor/SelectorWheel.h"
#include "platform/iplug/graphics/IGraphics.h"

using namespace iplug::igraphics;

IBPopupMenuKS::IBPopupMenuKS(float x, float y, int paramIdx, const IBitmap& bitmap, bool wheelEnabled, bool hidden,
                             bool hoverFrames)
  : IControl(IRECT::MakeXYWH(x, y, static_cast<float>(bitmap.FW()), static_cast<float>(bitmap.FH())), paramIdx),
    IBitmapBase(bitmap), mWheelEnabled(wheelEnabled), mHidden(hidden), mHoverFrames(hoverFrames)
{
  SetDblAsSingleClick(true);
}

// Every press, double clicks included, opens the value menu for value index 0.
void IBPopupMenuKS::OnPress(float, float, const IMouseMod&) { PromptUserInput(0); }

void IBPopupMenuKS::OnWheel(float, float, const IMouseMod&, float d)
{
  if (mWheelEnabled) StepSelectorByWheel(*this, d);
}

void IBPopupMenuKS::OnHover(float, float, const IMouseMod&)
{
  mHovered = true;
  // Redraws without sending the value to the plug-in.
  SetDirty(false);
}

void IBPopupMenuKS::OnLeave()
{
  mHovered = false;
  SetDirty(false);
}

void IBPopupMenuKS::OnScaleChanged()
{
  // Swaps in the bitmap for the new scale so FW and FH match the drawing scale.
  if (IGraphics* ui = GetUI()) mBitmap = ui->GetScaledBitmap(mBitmap);
}

int IBPopupMenuKS::CurrentFrame() const
{
  // In hover-frame mode the value is ignored: frame 1 normally, frame 2 under the pointer.
  if (mHoverFrames) return mHovered ? 2 : 1;
  return FrameForValue(GetValue(), mBitmap.N());
}

void IBPopupMenuKS::Paint(IGraphics& g)
{
  if (mHidden) return;
  g.DrawBitmap(mBitmap, FrameRectIn(GetRECT()), CurrentFrame(), &GetBlend());
}
