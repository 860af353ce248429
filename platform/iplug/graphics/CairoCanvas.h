#pragma once

#include <cairo.h>

#include <cstddef>
#include <memory>

namespace iplug::igraphics
{
// A decoded bitmap at double resolution.
struct BitmapSurface
{
  cairo_surface_t* surface = nullptr;
  int storedWidth = 0;
  int storedHeight = 0;
  ~BitmapSurface();
};

// Decodes a PNG from memory; null when the bytes are no PNG cairo can read.
std::shared_ptr<BitmapSurface> DecodePng(const unsigned char* data, std::size_t size);

// An image surface of window pixels and a context drawing on it in editor pixels.
struct Canvas
{
  Canvas(int width, int height, float scale);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  bool Ok() const { return surface && cr; }
  // A context left in an error state draws nothing more; a new one on the same pixels does.
  bool RenewIfInError();

  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;
  int width;
  int height;
  float scale;

private:
  void MakeContext();
};
} // namespace iplug::igraphics
