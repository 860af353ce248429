/*
 * Implements the corner resize handle. It sits as a small square in the bottom-right corner of the
 * editor and starts the graphics object's resize gesture on press. A double-click restores the
 * initial size at scale 1. The handle moves back into the corner when the scale or bounds change.
 */
#include "platform/iplug/graphics/ICornerResizerControl.h"

#include "platform/iplug/graphics/IGraphics.h"

namespace iplug::igraphics
{
namespace
{
IRECT CornerSquare(const IRECT& bounds, float size)
{
  // With bounds right 400, bottom 300 and size 20, the square runs from 381, 281 to 399, 299.
  return IRECT(bounds.R - size + 1.f, bounds.B - size + 1.f, bounds.R - 1.f, bounds.B - 1.f);
}
} // namespace

ICornerResizerControl::ICornerResizerControl(const IRECT& graphicsBounds, float size)
  : IControl(CornerSquare(graphicsBounds, size)), mSize(size), mInitialGraphicsBounds(graphicsBounds)
{
}

void ICornerResizerControl::OnPress(float x, float y, const IMouseMod&)
{
  if (GetUI()) GetUI()->StartResizeGesture(x, y);
}

void ICornerResizerControl::OnDoubleClick(float, float, const IMouseMod&)
{
  if (IGraphics* g = GetUI())
    g->Resize(static_cast<int>(mInitialGraphicsBounds.W()), static_cast<int>(mInitialGraphicsBounds.H()), 1.f);
}

void ICornerResizerControl::OnHover(float x, float y, const IMouseMod& mod)
{
  if (GetUI()) GetUI()->SetMouseCursor(ECursor::SizeNWSE);
  // The base call keeps the mouse-over flag up to date and triggers its redraw.
  IControl::OnHover(x, y, mod);
}

void ICornerResizerControl::OnLeave()
{
  if (GetUI()) GetUI()->SetMouseCursor(ECursor::Arrow);
  IControl::OnLeave();
}

void ICornerResizerControl::OnScaleChanged() { Reposition(); }

void ICornerResizerControl::OnBoundsChanged() { Reposition(); }

void ICornerResizerControl::Reposition()
{
  if (GetUI()) SetTargetAndDrawRECTs(CornerSquare(GetUI()->GetBounds(), mSize));
}

void ICornerResizerControl::Paint(IGraphics& g)
{
  // Highlighted while hovered or while a resize is in progress.
  const IColor color = GetMouseIsOver() || g.GetResizingInProgress() ? COLOR_WHITE : COLOR_LIGHT_GRAY;
  const IRECT& r = GetRECT();
  // Three lines, at i = 0.25, 0.5 and 0.75, each running from the bottom edge to the right edge.
  for (float i = 0.25f; i < 1.f; i += 0.25f)
    g.DrawLine(color, r.L + r.W() * i, r.B, r.R, r.T + r.H() * i, &GetBlend());
}
} // namespace iplug::igraphics
