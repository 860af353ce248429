#pragma once

#include <cairo.h>

#include <span>

#include "resources/generator/Fonts.h"

namespace omb_gen
{
// Draws frame `frame` (0-based) of `frames` in a width x height area at editor scale 1.
using Painter = void (*)(cairo_t* cr, int frame, int frames, const Fonts& fonts);

struct Bitmap
{
  const char* resource; // name in the library: upper case, "@2X" before the extension
  int frames;           // stacked vertically
  int width, height;    // one frame, editor pixels
  Painter paint;
};

std::span<const Bitmap> Bitmaps();
} // namespace omb_gen
