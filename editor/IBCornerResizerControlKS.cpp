#include "editor/IBCornerResizerControlKS.h"

#include "platform/iplug/graphics/IGEditorDelegate.h"
#include "platform/iplug/graphics/IGraphics.h"

using namespace iplug::igraphics;

IBCornerResizerControlKS::IBCornerResizerControlKS(const IRECT& graphicsBounds, const IBitmap& bitmap,
                                                   int actSizeRescale, int actSizeDoubleClick, int actScaleRescale,
                                                   int actScaleDoubleClick, int resizeMode, float drawOffsetX,
                                                   float drawOffsetY)
  : ICornerResizerControl(graphicsBounds, static_cast<float>(bitmap.W())), IBitmapBase(bitmap),
    mActSizeRescale(actSizeRescale), mActSizeDoubleClick(actSizeDoubleClick), mActScaleRescale(actScaleRescale),
    mActScaleDoubleClick(actScaleDoubleClick), mResizeMode(resizeMode), mDrawOffsetX(drawOffsetX),
    mDrawOffsetY(drawOffsetY)
{
}

void IBCornerResizerControlKS::OnScaleChanged()
{
  IGraphics* ui = GetUI();
  if (mResizeMode < 0 || !ui) return;
  ui->GetDelegate().SendActionFromUI(ui->GetResizerMode() == EUIResizerMode::Scale ? mActScaleRescale
                                                                                   : mActSizeRescale);
}

void IBCornerResizerControlKS::OnBoundsChanged()
{
  IGraphics* ui = GetUI();
  if (!ui) return;
  const float w = static_cast<float>(ui->Width());
  const float h = static_cast<float>(ui->Height());
  const float s = static_cast<float>(mBitmap.W());
  SetTargetAndDrawRECTs(IRECT(w - s, h - s, w, h));
}
