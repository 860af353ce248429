#pragma once

#include <cairo.h>

#include <cstddef>
#include <memory>

namespace iplug::igraphics
{
class SharedPng;

// A bitmap at double resolution as one graphics object draws it: its own cairo surface over the
// process-wide pixels, made at the first draw (so a bitmap no control draws is never decoded).
// UI thread only, like the graphics object.
struct BitmapSurface
{
  explicit BitmapSurface(const SharedPng& png);
  ~BitmapSurface();
  BitmapSurface(const BitmapSurface&) = delete;
  BitmapSurface& operator=(const BitmapSurface&) = delete;

  // The surface with rows [rowBegin, rowEnd) of stored pixels decoded; null when they do not
  // decode. Draw only those rows from it.
  cairo_surface_t* Surface(int rowBegin, int rowEnd) const;

  const SharedPng& png;
  int storedWidth;
  int storedHeight;

private:
  mutable cairo_surface_t* mSurface = nullptr;
};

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
