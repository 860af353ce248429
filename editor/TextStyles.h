#pragma once

// The editor's text styles. All are centred both ways at angle 0 with the default text-entry
// colours.
enum class EStyle
{
  None,
  PresetName,   // the preset name
  KnobValue,    // knob read-outs
  SatKnobValue, // the four saturation knobs' read-outs
  MeterReadout, // held and maximum levels, invisible meter-type selectors
  MeterRef,     // reference levels
  MeterType,    // visible meter-type selectors
};

// Font ids the layout loads, and the files they come from.
inline constexpr const char* kFontRoboto = "Roboto-Regular";
inline constexpr const char* kFontVerdana = "Verdana Normal";
inline constexpr const char* kFontVerdanaBold = "Verdana Bold";

namespace iplug::igraphics
{
struct IText;
}

// The style's font, size and colour, centred both ways.
iplug::igraphics::IText MakeTextStyle(EStyle style);
