#pragma once

#include <cairo.h>

#include <cstdint>
#include <string_view>

#include "resources/generator/Fonts.h"

namespace omb_gen
{
// Colours as 0xRRGGBB.
namespace colour
{
constexpr std::uint32_t kPanelTop = 0x2b2e34, kPanelBottom = 0x1b1d21;
constexpr std::uint32_t kBar = 0x141518, kSection = 0x30343b, kSectionEdge = 0x41464f;
constexpr std::uint32_t kLabel = 0xb4bac3, kLabelDim = 0x80868f, kTitle = 0xe2e5ea;
constexpr std::uint32_t kAccent = 0xf2a33a, kAccentDim = 0x4a3a24;
constexpr std::uint32_t kRed = 0xe5503f, kRedDim = 0x4a1e1a, kBlue = 0x5a9cf0;
constexpr std::uint32_t kWell = 0x0f1012;
constexpr std::uint32_t kInk = 0x1f1e1b, kFace = 0xf1e5c4, kFaceEdge = 0xdac99c;
} // namespace colour

enum class HAlign { Left, Centre, Right };

void SetColour(cairo_t* cr, std::uint32_t rgb, double alpha = 1.0);
void AddStop(cairo_pattern_t* pattern, double at, std::uint32_t rgb, double alpha = 1.0);
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
// Fills a vertical gradient between two colours over the rectangle's height.
void FillVertical(cairo_t* cr, double x, double y, double w, double h, double r, std::uint32_t top,
                  std::uint32_t bottom);

// Single-line ASCII text with its capital height centred on cy; tracking adds space between letters.
void Text(cairo_t* cr, cairo_font_face_t* face, double size, double x, double cy, std::string_view text,
          HAlign align = HAlign::Centre, double tracking = 0.0);
double TextWidth(cairo_t* cr, cairo_font_face_t* face, double size, std::string_view text, double tracking = 0.0);

// A lamp: a round light of the given colour, dark when off, with a glow when lit.
void Lamp(cairo_t* cr, double cx, double cy, double r, std::uint32_t rgb, bool lit);
// A small rectangular light bar as on the keys.
void LightBar(cairo_t* cr, double x, double y, double w, double h, std::uint32_t rgb, bool lit);

// Angle of a knob or needle in degrees, 0 up and clockwise positive, to cairo's radians.
double Radians(double degreesFromUp);
} // namespace omb_gen
