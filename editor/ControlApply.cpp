/*
 * Applies values, read-out texts and visibility to editor controls by index. An index with no
 * control is skipped, and a control that is not an IVTextControlKS ignores text.
 */
#include "editor/ControlApply.h"

#include "editor/IVTextControlKS.h"
#include "platform/iplug/graphics/IGraphics.h"

void SetControlValueIfChanged(iplug::igraphics::IGraphics& g, int idx, double value)
{
  iplug::igraphics::IControl* c = g.GetControl(idx);
  // An equal value returns early, so no needless redraw is requested.
  if (!c || c->GetValue() == value) return;
  c->SetValue(value);
  c->SetDirty(false);
}

void SetReadoutText(iplug::igraphics::IGraphics& g, int idx, const char* text)
{
  if (auto* c = dynamic_cast<IVTextControlKS*>(g.GetControl(idx))) c->SetTextIfChanged(text);
}

void ShowControl(iplug::igraphics::IGraphics& g, int idx, bool show)
{
  if (iplug::igraphics::IControl* c = g.GetControl(idx)) c->Hide(!show);
}
