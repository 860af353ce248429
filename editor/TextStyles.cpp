/*
 * Maps each EStyle to a size, colour and font id. None, and any value the switch does not list,
 * gets a default-constructed IText.
 */
#include "editor/TextStyles.h"

#include "platform/iplug/graphics/IGraphicsStructs.h"

using namespace iplug::igraphics;

IText MakeTextStyle(EStyle style)
{
  constexpr IColor kWhite{255, 255, 255, 255};
  constexpr IColor kMeterInk{255, 90, 90, 85};
  switch (style)
  {
    case EStyle::PresetName: return IText(16.f, IColor(255, 159, 160, 161), kFontVerdanaBold);
    case EStyle::KnobValue: return IText(12.f, kWhite, kFontVerdana);
    case EStyle::SatKnobValue: return IText(13.f, kWhite, kFontVerdana);
    case EStyle::MeterReadout: return IText(12.f, kMeterInk, kFontVerdanaBold);
    case EStyle::MeterRef: return IText(11.f, kMeterInk, kFontVerdana);
    case EStyle::MeterType: return IText(13.f, kMeterInk, kFontVerdanaBold);
    // None breaks out to the default IText below.
    case EStyle::None: break;
  }
  return IText();
}
