/*
 * A corner resizer that picks size or scale mode from its resize mode and the Ctrl key on each
 * press or double click. It reports scale changes and double clicks to the plug-in as actions
 * chosen by the graphics object's current mode. The base resizer does the dragging. This class
 * keeps the target square in the editor's corner as its size changes and draws a highlighted frame
 * while hovered or resizing.
 */
#include "editor/IBCornerResizerControlKS.h"

#include "platform/iplug/graphics/IGEditorDelegate.h"
#include "platform/iplug/graphics/IGraphics.h"

using namespace iplug::igraphics;

IBCornerResizerControlKS::IBCornerResizerControlKS(const IRECT& graphicsBounds, const IBitmap& bitmap,
                                                   int actSizeRescale, int actSizeDoubleClick, int actScaleRescale,
                                                   int actScaleDoubleClick, int resizeMode)
  : ICornerResizerControl(graphicsBounds, static_cast<float>(bitmap.W())), IBitmapBase(bitmap),
    mActSizeRescale(actSizeRescale), mActSizeDoubleClick(actSizeDoubleClick), mActScaleRescale(actScaleRescale),
    mActScaleDoubleClick(actScaleDoubleClick), mResizeMode(resizeMode)
{
}

EUIResizerMode IBCornerResizerControlKS::ModeFor(int resizeMode, const IMouseMod& mod, EUIResizerMode current)
{
  switch (resizeMode)
  {
    // In mode 0 a press with Ctrl scales and a plain press changes the editor's size.
    case 0: return mod.C ? EUIResizerMode::Scale : EUIResizerMode::Size;
    case 1: return EUIResizerMode::Size;
    case 2: return EUIResizerMode::Scale;
    default: return current;
  }
}

void IBCornerResizerControlKS::ChooseMode(const IMouseMod& mod)
{
  if (IGraphics* ui = GetUI()) ui->SetResizerMode(ModeFor(mResizeMode, mod, ui->GetResizerMode()));
}

void IBCornerResizerControlKS::SendForMode(int sizeModeAction, int scaleModeAction)
{
  IGraphics* ui = GetUI();
  if (mResizeMode < 0 || !ui) return;
  // -1 is sent too: the plug-in then runs only what follows every change.
  ui->GetDelegate().SendActionFromUI(ui->GetResizerMode() == EUIResizerMode::Scale ? scaleModeAction
                                                                                   : sizeModeAction);
}

void IBCornerResizerControlKS::OnPress(float x, float y, const IMouseMod& mod)
{
  // The mode must be set before the base handler starts the drag, so the drag uses it.
  ChooseMode(mod);
  ICornerResizerControl::OnPress(x, y, mod);
}

void IBCornerResizerControlKS::OnDoubleClick(float, float, const IMouseMod& mod)
{
  ChooseMode(mod);
  // The mode is chosen first, so the action sent matches this click's modifiers. The base double
  // click is not called.
  SendForMode(mActSizeDoubleClick, mActScaleDoubleClick);
}

void IBCornerResizerControlKS::OnScaleChanged() { SendForMode(mActSizeRescale, mActScaleRescale); }

void IBCornerResizerControlKS::OnBoundsChanged()
{
  IGraphics* ui = GetUI();
  if (!ui) return;
  // For example, an 800x600 editor with a 20-pixel bitmap gives the square 780,580 to 800,600.
  const float w = static_cast<float>(ui->Width());
  const float h = static_cast<float>(ui->Height());
  const float s = static_cast<float>(mBitmap.W());
  SetTargetAndDrawRECTs(IRECT(w - s, h - s, w, h));
}

void IBCornerResizerControlKS::Paint(IGraphics& g)
{
  // Frame 2 stays while any resize is in progress, so the handle remains highlighted when the
  // mouse leaves it during a drag.
  const int frame = GetMouseIsOver() || g.GetResizingInProgress() ? 2 : 1;
  g.DrawBitmap(mBitmap, GetRECT().GetTranslated(mDrawOffsetX, mDrawOffsetY), frame, &GetBlend());
}
