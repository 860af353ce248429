/*
 * Keeps one process-wide entry per embedded bitmap, keyed by the address and length of its bytes,
 * and decodes its pixels lazily into a cairo image surface. For checks the bytes as a PNG or a
 * packed bitmap and creates the entry under the registry mutex. Rows is the only path that
 * decodes: a PNG is decoded whole once through mOnce, while a packed bitmap first gets a zeroed
 * surface through mOnce and then has each band inflated once through that band's own once_flag.
 * RowsDecoded only reads state and never decodes.
 */
#include "platform/iplug/graphics/SharedPng.h"

#include <cairo.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <utility>

namespace iplug::igraphics
{
namespace
{
struct PngReader
{
  const unsigned char* data;
  std::size_t size;
  std::size_t pos;
};

// Cairo pulls the PNG through this callback in chunks; a request past the remaining bytes fails
// the read instead of copying past the buffer (size 100, pos 96, length 8 gives a read error).
cairo_status_t ReadPngBytes(void* closure, unsigned char* out, unsigned int length)
{
  auto* r = static_cast<PngReader*>(closure);
  if (length > r->size - r->pos) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(out, r->data + r->pos, length);
  r->pos += length;
  return CAIRO_STATUS_SUCCESS;
}

uint32_t BigEndian32(const unsigned char* p)
{
  // PNG fields are big-endian: bytes 00 00 00 0D give 13.
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 | p[3];
}

// Cairo's image surfaces stop at this side.
constexpr uint32_t kMaxSide = 32767;

struct Registry
{
  std::mutex mutex;
  // Keyed by pointer and length, not content: the same bytes at another address get an entry of
  // their own.
  std::map<std::pair<const unsigned char*, std::size_t>, std::unique_ptr<SharedPng>> entries;
};

Registry& TheRegistry()
{
  // Never destroyed: an editor may still draw while the process exits.
  static Registry* registry = new Registry;
  return *registry;
}
} // namespace

bool PngHeaderSize(const unsigned char* data, std::size_t size, int& width, int& height)
{
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // Signature (8), chunk length (4), chunk type (4), width (4), height (4): 24 bytes is the least
  // that holds both sides.
  if (!data || size < 24 || std::memcmp(data, kSignature, 8) != 0) return false;
  if (BigEndian32(data + 8) != 13 || std::memcmp(data + 12, "IHDR", 4) != 0) return false;
  const uint32_t w = BigEndian32(data + 16), h = BigEndian32(data + 20);
  // Rejecting zero and oversized sides keeps the casts to int below positive.
  if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

SharedPng::SharedPng(const unsigned char* data, std::size_t size, int width, int height)
  : mData(data), mSize(size), mWidth(width), mHeight(height)
{
}

SharedPng::SharedPng(const PackedBitmap& packed)
  : mData(packed.data), mSize(packed.size), mWidth(packed.width), mHeight(packed.height), mIsPacked(true),
    mPacked(packed), mBandOnce(new std::once_flag[static_cast<std::size_t>(packed.bandCount)]),
    mBandState(new std::atomic<std::uint8_t>[static_cast<std::size_t>(packed.bandCount)])
{
  // Every band starts pending, so RowsDecoded stays false for it until its call_once has run.
  for (int b = 0; b < packed.bandCount; ++b) mBandState[static_cast<std::size_t>(b)].store(kBandPending);
}

const SharedPng* SharedPng::For(const unsigned char* data, std::size_t size)
{
  int w = 0, h = 0;
  PackedBitmap packed;
  const bool isPng = PngHeaderSize(data, size, w, h);
  if (!isPng && !PackedBitmap::Parse(data, size, packed)) return nullptr;
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> lock(r.mutex);
  // operator[] inserts an empty slot on first sight; the lock keeps two threads from making two
  // entries for one key, and entries are never erased, so returned pointers stay valid.
  auto& entry = r.entries[{data, size}];
  if (!entry) entry = isPng ? std::make_unique<SharedPng>(data, size, w, h) : std::make_unique<SharedPng>(packed);
  return entry.get();
}

void SharedPng::DecodePng() const
{
  PngReader reader{mData, mSize, 0};
  cairo_surface_t* s = cairo_image_surface_create_from_png_stream(ReadPngBytes, &reader);
  // A PNG whose decoded size differs from its header is dropped, leaving mDecoded null so Rows
  // returns null.
  const bool ok = cairo_surface_status(s) == CAIRO_STATUS_SUCCESS && cairo_image_surface_get_width(s) == mWidth &&
                  cairo_image_surface_get_height(s) == mHeight;
  if (ok)
  {
    cairo_surface_flush(s);
    mDecoded = s;
  }
  else
    cairo_surface_destroy(s);
  // Stored after mDecoded with release, even on failure, so a thread that sees true through
  // WasDecoded also sees mDecoded.
  mTried.store(true, std::memory_order_release);
}

void SharedPng::MakePackedSurface() const
{
  // Zeroed pages that no band was decoded into are never touched, so they take no memory.
  const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, mWidth);
  if (stride <= 0) return;
  // Zeroed, so rows of undecoded bands read as transparent pixels.
  auto* pixels = static_cast<unsigned char*>(std::calloc(static_cast<std::size_t>(stride) * mHeight, 1));
  if (!pixels) return;
  cairo_surface_t* s = cairo_image_surface_create_for_data(pixels, CAIRO_FORMAT_ARGB32, mWidth, mHeight, stride);
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS)
  {
    cairo_surface_destroy(s);
    std::free(pixels);
    return;
  }
  mDecoded = s;
}

bool SharedPng::DecodeBands(int rowBegin, int rowEnd) const
{
  unsigned char* pixels = cairo_image_surface_get_data(mDecoded);
  const int stride = cairo_image_surface_get_stride(mDecoded);
  bool ok = true;
  // Both ends are covered: with 16 rows a band, rows [10, 40) span bands 0 to 2, since BandOf(39)
  // is 2.
  for (int b = mPacked.BandOf(rowBegin); b <= mPacked.BandOf(rowEnd - 1); ++b)
  {
    std::atomic<std::uint8_t>& state = mBandState[static_cast<std::size_t>(b)];
    // Callers asking for the same band wait for the one decoding it; different bands write
    // disjoint rows and can decode at once.
    std::call_once(mBandOnce[static_cast<std::size_t>(b)], [&] {
      const bool done =
        mPacked.UnpackBand(b, pixels + static_cast<std::size_t>(mPacked.BandBegin(b)) * stride, static_cast<std::size_t>(stride));
      state.store(done ? kBandDone : kBandFailed, std::memory_order_release);
      mTried.store(true, std::memory_order_release);
    });
    // A failed band's flag has run, so it is not retried and every later call covering it returns
    // false.
    ok = ok && state.load(std::memory_order_acquire) == kBandDone;
  }
  return ok;
}

cairo_surface_t* SharedPng::Rows(int rowBegin, int rowEnd) const
{
  // An empty or out-of-range request returns null before any decode starts.
  if (rowBegin < 0 || rowEnd > mHeight || rowBegin >= rowEnd) return nullptr;
  if (!mIsPacked)
  {
    std::call_once(mOnce, [this] { DecodePng(); });
    return mDecoded;
  }
  std::call_once(mOnce, [this] { MakePackedSurface(); });
  if (!mDecoded) return nullptr;
  return DecodeBands(rowBegin, rowEnd) ? mDecoded : nullptr;
}

bool SharedPng::RowsDecoded(int rowBegin, int rowEnd) const
{
  if (rowBegin < 0 || rowEnd > mHeight || rowBegin >= rowEnd || !WasDecoded()) return false;
  // A PNG decodes whole, so any valid range is drawable once its surface exists.
  if (!mIsPacked) return mDecoded != nullptr;
  for (int b = mPacked.BandOf(rowBegin); b <= mPacked.BandOf(rowEnd - 1); ++b)
    if (mBandState[static_cast<std::size_t>(b)].load(std::memory_order_acquire) != kBandDone) return false;
  return true;
}
} // namespace iplug::igraphics
