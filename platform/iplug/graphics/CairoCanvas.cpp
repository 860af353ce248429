/*
 * Wraps cairo objects for drawing. BitmapSurface gives one graphics object a cairo image surface
 * over a shared PNG's decoded pixels; it is built on the first draw and kept until destruction.
 * Canvas owns an ARGB32 image surface and a context drawing on it, and rebuilds that context on
 * the same pixels when it falls into an error state.
 */
#include "platform/iplug/graphics/CairoCanvas.h"

#include <cstring>

#include "platform/iplug/graphics/FontFaces.h"
#include "platform/iplug/graphics/SharedPng.h"

namespace iplug::igraphics
{
BitmapSurface::BitmapSurface(const SharedPng& p) : png(p), storedWidth(p.Width()), storedHeight(p.Height()) {}

BitmapSurface::~BitmapSurface()
{
  if (mSurface) cairo_surface_destroy(mSurface);
}

cairo_surface_t* BitmapSurface::Surface(int rowBegin, int rowEnd) const
{
  cairo_surface_t* decoded = png.Rows(rowBegin, rowEnd);
  if (!decoded) return nullptr;
  // Rows is still asked on every call so the requested rows get decoded, even when the wrapping
  // surface already exists.
  if (mSurface) return mSurface;
  // The pixels are only read: cairo never draws onto a source.
  cairo_surface_t* own = cairo_image_surface_create_for_data(
    cairo_image_surface_get_data(decoded), cairo_image_surface_get_format(decoded), storedWidth, storedHeight,
    cairo_image_surface_get_stride(decoded));
  if (cairo_surface_status(own) != CAIRO_STATUS_SUCCESS)
  {
    cairo_surface_destroy(own);
    return nullptr;
  }
  mSurface = own;
  return mSurface;
}

// Sizes below 1 become 1. If the surface fails, it is left null and Ok() is false.
Canvas::Canvas(int w, int h, float s) : width(w < 1 ? 1 : w), height(h < 1 ? 1 : h), scale(s)
{
  surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
  {
    cairo_surface_destroy(surface);
    surface = nullptr;
    return;
  }
  MakeContext();
}

Canvas::~Canvas()
{
  if (cr) cairo_destroy(cr);
  if (surface) cairo_surface_destroy(surface);
}

void Canvas::MakeContext()
{
  if (cr) cairo_destroy(cr);
  cr = cairo_create(surface);
  ApplyTextOptions(cr);
}

bool Canvas::RenewIfInError()
{
  if (!surface || !cr || cairo_status(cr) == CAIRO_STATUS_SUCCESS) return false;
  MakeContext();
  return true;
}
} // namespace iplug::igraphics
