/*
 * Holds the press handlers of the invisible controls. A click area sends its non-negative action
 * through the editor delegate. A link area asks the graphics object to open its address.
 */
#include "editor/HiddenControls.h"

#include "platform/iplug/graphics/IGEditorDelegate.h"
#include "platform/iplug/graphics/IGraphics.h"

using namespace iplug::igraphics;

void IVClickControlHiddenKS::OnPress(float, float, const IMouseMod&)
{
  if (mActionId < 0) return;
  if (IGEditorDelegate* dlg = GetDelegate()) dlg->SendActionFromUI(mActionId);
}

void IVHiddenURLControl::OnPress(float, float, const IMouseMod&)
{
  if (IGraphics* ui = GetUI()) ui->OpenURL(mURL.c_str());
}
