/*
 * Renders one bitmap into a vertical strip at twice the editor scale, frame 0 at the top, and
 * saves the strip as a PNG file.
 */
#include "resources/generator/Strip.h"

#include <stdexcept>

namespace omb_gen
{
namespace
{
constexpr int kStoredScale = 2;
} // namespace

void WriteStrip(const Bitmap& bitmap, const Fonts& fonts, const std::string& file)
{
  const int w = bitmap.width * kStoredScale, h = bitmap.height * kStoredScale;
  // The surface height is frames times the scaled height. A 199 x 130 bitmap with 3 frames gives a
  // 398 x 780 surface.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h * bitmap.frames);
  for (int frame = 0; frame < bitmap.frames; ++frame)
  {
    // A fresh context for each frame, so a painter's clip, transform and source never carry over
    // into the next frame.
    cairo_t* cr = cairo_create(surface);
    // Each frame draws only inside its own rectangle, so no frame spills into the next.
    cairo_rectangle(cr, 0, frame * h, w, h);
    cairo_clip(cr);
    cairo_translate(cr, 0, frame * h);
    cairo_scale(cr, kStoredScale, kStoredScale);
    bitmap.paint(cr, frame, bitmap.frames, fonts);
    const cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    // The status is read before destroying the context, and any failure stops the whole strip
    // before a file is written.
    if (status != CAIRO_STATUS_SUCCESS)
      throw std::runtime_error(std::string(bitmap.resource) + ": " + cairo_status_to_string(status));
  }
  cairo_surface_flush(surface);
  const cairo_status_t written = cairo_surface_write_to_png(surface, file.c_str());
  cairo_surface_destroy(surface);
  if (written != CAIRO_STATUS_SUCCESS) throw std::runtime_error(file + ": " + cairo_status_to_string(written));
}
} // namespace omb_gen
