#include "platform/iplug/graphics/CairoCanvas.h"

#include <cstring>

#include "platform/iplug/graphics/FontFaces.h"

namespace iplug::igraphics
{
BitmapSurface::~BitmapSurface()
{
  if (surface) cairo_surface_destroy(surface);
}

namespace
{
struct PngReader
{
  const unsigned char* data;
  std::size_t size;
  std::size_t pos;
};

cairo_status_t ReadPngBytes(void* closure, unsigned char* out, unsigned int length)
{
  auto* r = static_cast<PngReader*>(closure);
  if (length > r->size - r->pos) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(out, r->data + r->pos, length);
  r->pos += length;
  return CAIRO_STATUS_SUCCESS;
}
} // namespace

std::shared_ptr<BitmapSurface> DecodePng(const unsigned char* data, std::size_t size)
{
  if (!data || size == 0) return nullptr;
  PngReader reader{data, size, 0};
  cairo_surface_t* s = cairo_image_surface_create_from_png_stream(ReadPngBytes, &reader);
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS)
  {
    cairo_surface_destroy(s);
    return nullptr;
  }
  auto bitmap = std::make_shared<BitmapSurface>();
  bitmap->surface = s;
  bitmap->storedWidth = cairo_image_surface_get_width(s);
  bitmap->storedHeight = cairo_image_surface_get_height(s);
  return bitmap;
}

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
