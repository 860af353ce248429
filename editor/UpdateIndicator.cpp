/*
 * Sets the update indicator at idx. An index outside the editor's controls does nothing.
 */
#include "editor/UpdateIndicator.h"

#include "platform/iplug/graphics/IGraphics.h"

void UpdateIndicator(iplug::igraphics::IGraphics& g, int idx, bool available)
{
  iplug::igraphics::IControl* c = idx >= 0 && idx < g.NControls() ? g.GetControl(idx) : nullptr;
  if (!c) return;
  const double value = c->GetValue();
  const double wanted = available ? 1.0 : 0.0;
  // Only a value of exactly 0 or 1 moves; any other value is left alone.
  if ((value == 0.0 && available) || (value == 1.0 && !available))
  {
    c->AcceptValue(wanted, 0);
    c->SetDirty(false);
  }
}
