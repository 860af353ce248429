#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>

#include "platform/iplug/graphics/packed/PackedBitmap.h"

// Cairo's own name for its surfaces, so that tests can include this without cairo's headers.
typedef struct _cairo_surface cairo_surface_t;

namespace iplug::igraphics
{
// One embedded bitmap for the whole process, a PNG or a packed bitmap: its size read from the
// header at once, its pixels decoded when first drawn by any editor and then shared, unchanged,
// by every instance and every opening. A PNG is decoded whole at its first draw; a packed bitmap
// band by band, only the rows drawn, so opening an editor waits for the frames it shows and no
// more. Never freed: resources live as long as the process.
class SharedPng
{
public:
  // The entry for these bytes (the same one for the same bytes, from any thread); null when they
  // are neither a PNG nor a whole packed bitmap.
  static const SharedPng* For(const unsigned char* data, std::size_t size);

  int Width() const { return mWidth; }
  int Height() const { return mHeight; }
  // The image with at least rows [rowBegin, rowEnd) decoded, made once from any thread; null when
  // those rows do not decode to the size the header gave. Read-only: callers wrap its pixels in a
  // surface of their own rather than drawing with it, so no cairo object is shared between
  // threads. Other rows may not be decoded yet: draw only the rows asked for.
  cairo_surface_t* Rows(int rowBegin, int rowEnd) const;
  // The whole image (see Rows).
  cairo_surface_t* Decoded() const { return Rows(0, mHeight); }
  // True once some pixels were decoded (or failed to).
  bool WasDecoded() const { return mTried.load(std::memory_order_acquire); }
  // True when rows [rowBegin, rowEnd) were decoded and can be drawn.
  bool RowsDecoded(int rowBegin, int rowEnd) const;

  SharedPng(const unsigned char* data, std::size_t size, int width, int height);
  explicit SharedPng(const PackedBitmap& packed);
  SharedPng(const SharedPng&) = delete;
  SharedPng& operator=(const SharedPng&) = delete;

private:
  enum BandState : std::uint8_t { kBandPending, kBandDone, kBandFailed };

  void DecodePng() const;
  void MakePackedSurface() const;
  // Decodes the bands of rows [rowBegin, rowEnd) not yet decoded; false when one fails.
  bool DecodeBands(int rowBegin, int rowEnd) const;

  const unsigned char* mData;
  std::size_t mSize;
  int mWidth;
  int mHeight;
  bool mIsPacked = false;
  PackedBitmap mPacked;
  mutable std::once_flag mOnce; // a PNG's decode, a packed bitmap's surface
  mutable cairo_surface_t* mDecoded = nullptr;
  mutable std::atomic<bool> mTried{false};
  std::unique_ptr<std::once_flag[]> mBandOnce;
  std::unique_ptr<std::atomic<std::uint8_t>[]> mBandState;
};

// Width and height from a PNG's signature and header chunk; false when it is not one.
bool PngHeaderSize(const unsigned char* data, std::size_t size, int& width, int& height);
} // namespace iplug::igraphics
