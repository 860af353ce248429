#pragma once

#include <string>

#include "resources/generator/Catalog.h"

namespace omb_gen
{
// Draws every frame of the bitmap at twice the editor size, frames stacked top to bottom, and
// writes it as a PNG file. Throws std::runtime_error when cairo fails.
void WriteStrip(const Bitmap& bitmap, const Fonts& fonts, const std::string& file);
} // namespace omb_gen
