#pragma once

#include "platform/iplug/graphics/ITextControl.h"

// A meter read-out: text over a background, never taking the mouse, redrawn only when its text
// changes.
class IVTextControlKS : public iplug::igraphics::ITextControl
{
public:
  IVTextControlKS(const iplug::igraphics::IRECT& bounds, const char* str, const iplug::igraphics::IText& text,
                  const iplug::igraphics::IColor& background, bool setBoundsBasedOnStr);

  // The same text, byte for byte, does nothing; another is stored and redrawn.
  void SetTextIfChanged(const char* str);
};
