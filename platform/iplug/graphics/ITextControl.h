#pragma once

#include <string>

#include "platform/iplug/graphics/IControl.h"

namespace iplug::igraphics
{
// A text drawn in a style over a background colour.
class ITextControl : public IControl
{
public:
  ITextControl(const IRECT& bounds, const char* str = "", const IText& text = kDefaultValueText,
               const IColor& bgColor = COLOR_TRANSPARENT, bool setBoundsBasedOnStr = false);

  // Background, then the text.
  void Paint(IGraphics& g) override;
  void OnInit() override;

  // Stores the text (fitting the rectangle to it when asked to); does not redraw.
  void SetStr(const char* str);
  const std::string& GetStr() const { return mStr; }
  const IColor& GetBGColor() const { return mBGColor; }
  // Fits the rectangle around the measured text, keeping its centre.
  void SetBoundsBasedOnStr();

protected:
  std::string mStr;
  IColor mBGColor;
  bool mSetBoundsBasedOnStr;
};
} // namespace iplug::igraphics
