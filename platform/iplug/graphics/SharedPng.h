#pragma once

#include <atomic>
#include <cstddef>
#include <mutex>

// Cairo's own name for its surfaces, so that tests can include this without cairo's headers.
typedef struct _cairo_surface cairo_surface_t;

namespace iplug::igraphics
{
// One embedded PNG for the whole process: its size read from the header at once, its pixels
// decoded at the first draw by any editor and then shared, unchanged, by every instance and
// every opening. Never freed: resources live as long as the process.
class SharedPng
{
public:
  // The entry for these bytes (the same one for the same bytes, from any thread); null when they
  // do not start like a PNG.
  static const SharedPng* For(const unsigned char* data, std::size_t size);

  int Width() const { return mWidth; }
  int Height() const { return mHeight; }
  // The decoded image, made once on the first call from any thread; null when the bytes do not
  // decode to the size the header gave. Read-only: callers wrap its pixels in a surface of their
  // own rather than drawing with it, so no cairo object is shared between threads.
  cairo_surface_t* Decoded() const;
  // True once the pixels were decoded (or failed to).
  bool WasDecoded() const { return mTried.load(std::memory_order_acquire); }

  SharedPng(const unsigned char* data, std::size_t size, int width, int height);
  SharedPng(const SharedPng&) = delete;
  SharedPng& operator=(const SharedPng&) = delete;

private:
  const unsigned char* mData;
  std::size_t mSize;
  int mWidth;
  int mHeight;
  mutable std::once_flag mOnce;
  mutable cairo_surface_t* mDecoded = nullptr;
  mutable std::atomic<bool> mTried{false};
};

// Width and height from a PNG's signature and header chunk; false when it is not one.
bool PngHeaderSize(const unsigned char* data, std::size_t size, int& width, int& height);
} // namespace iplug::igraphics
