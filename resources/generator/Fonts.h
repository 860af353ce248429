#pragma once

#include <cairo.h>

#include <string>

namespace omb_gen
{
// The faces the bitmaps are lettered in, loaded from the given TrueType files (never through
// fontconfig, so the same files give the same pixels on every machine).
struct Fonts
{
  cairo_font_face_t* label = nullptr; // small capitals on the panel
  cairo_font_face_t* title = nullptr; // headings
  cairo_font_face_t* scale = nullptr; // meter scale figures
};

// Throws std::runtime_error naming the file that could not be read.
Fonts LoadFonts(const std::string& labelFile, const std::string& titleFile, const std::string& scaleFile);
} // namespace omb_gen
