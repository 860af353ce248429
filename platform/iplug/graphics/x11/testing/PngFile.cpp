/*
 * Moves 32-bit pixels between flat row-major vectors and PNG files through cairo image surfaces. A
 * surface's rows may be padded to a stride wider than width * 4, so every copy goes one row at a
 * time. Writing fails on a non-positive size or a vector of the wrong length. Reading draws any
 * surface that is not ARGB32 onto one that is. Cairo's ARGB32 is premultiplied alpha, so only
 * opaque pixels round-trip unchanged.
 */
#include "platform/iplug/graphics/x11/testing/PngFile.h"

#include <cairo.h>

#include <cstring>

namespace iplug::igraphics::x11::testing
{
bool WritePng(const std::string& path, const std::vector<uint32_t>& pixels, int width, int height)
{
  // For example, width 3 and height 2 need exactly 6 pixels; 5 or 7 fail before any surface is
  // made.
  if (width <= 0 || height <= 0 || pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height))
    return false;
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  // The comma expression frees the error surface and then returns false.
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) return cairo_surface_destroy(s), false;
  // Cairo needs a flush before its data is touched directly and a mark_dirty after, so its own
  // state matches the bytes.
  cairo_surface_flush(s);
  unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < height; ++y)
    std::memcpy(data + static_cast<size_t>(y) * stride, pixels.data() + static_cast<size_t>(y) * width,
                static_cast<size_t>(width) * 4);
  cairo_surface_mark_dirty(s);
  const bool ok = cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(s);
  return ok;
}

bool ReadPng(const std::string& path, std::vector<uint32_t>& pixels, int& width, int& height)
{
  cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) return cairo_surface_destroy(s), false;
  cairo_surface_t* argb = s;
  if (cairo_image_surface_get_format(s) != CAIRO_FORMAT_ARGB32)
  {
    // RGB24 and the like: drawn onto an ARGB32 surface.
    argb = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cairo_image_surface_get_width(s),
                                      cairo_image_surface_get_height(s));
    cairo_t* cr = cairo_create(argb);
    cairo_set_source_surface(cr, s, 0, 0);
    // SOURCE replaces the destination instead of blending over it, so each pixel is copied; an
    // RGB24 source comes out opaque.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
  }
  cairo_surface_flush(argb);
  width = cairo_image_surface_get_width(argb);
  height = cairo_image_surface_get_height(argb);
  const int stride = cairo_image_surface_get_stride(argb);
  const unsigned char* data = cairo_image_surface_get_data(argb);
  pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
  for (int y = 0; y < height; ++y)
    std::memcpy(pixels.data() + static_cast<size_t>(y) * width, data + static_cast<size_t>(y) * stride,
                static_cast<size_t>(width) * 4);
  // The converted copy exists only when the format differed; the surface from the file is freed in
  // every case.
  if (argb != s) cairo_surface_destroy(argb);
  cairo_surface_destroy(s);
  return true;
}
} // namespace iplug::igraphics::x11::testing
