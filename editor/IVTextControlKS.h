#pragma once

#include "platform/iplug/graphics/ITextControl.h"

// A meter read-out: text over a background, never taking the mouse.
class IVTextControlKS : public iplug::igraphics::ITextControl
{
public:
  IVTextControlKS(const iplug::igraphics::IRECT& bounds, const char* str, const iplug::igraphics::IText& text,
                  const iplug::igraphics::IColor& background, bool setBoundsBasedOnStr)
    : ITextControl(bounds, str, text, background, setBoundsBasedOnStr)
  {
    SetIgnoreMouse(true);
  }
};
