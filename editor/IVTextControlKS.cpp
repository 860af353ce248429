#include "editor/IVTextControlKS.h"

using namespace iplug::igraphics;

IVTextControlKS::IVTextControlKS(const IRECT& bounds, const char* str, const IText& text, const IColor& background,
                                 bool setBoundsBasedOnStr)
  : ITextControl(bounds, str, text, background, setBoundsBasedOnStr)
{
  SetIgnoreMouse(true);
}

void IVTextControlKS::SetTextIfChanged(const char* str)
{
  if (GetStr() == (str ? str : "")) return;
  SetStr(str);
  // No parameter and no action: the trigger only asks for a redraw.
  SetDirty(true);
}
