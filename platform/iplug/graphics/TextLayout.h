#pragma once

#include <cairo.h>

#include <string>

#include "platform/iplug/graphics/IGraphicsStructs.h"

namespace iplug::igraphics
{
// Where a text goes in a rectangle: the sanitised text, its pen position, its advance box
// (width = advance, height = ascent + descent) and the box its ink may cover.
struct TextLayout
{
  std::string text;
  float x = 0.f;
  float baseline = 0.f;
  IRECT box;
  IRECT inkBox;
};

// Measures with a scale-1 context whose metrics are unhinted, so the result is the same at
// every draw scale. Invalid UTF-8 becomes U+FFFD first: cairo refuses it and stays in error.
TextLayout LayOutText(cairo_t* measure, cairo_font_face_t* face, const IText& style, const char* str,
                      const IRECT& bounds);
} // namespace iplug::igraphics
