#include "platform/iplug/graphics/SharedPng.h"

#include <cairo.h>

#include <cstdint>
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
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 | p[3];
}

// Cairo's image surfaces stop at this side.
constexpr uint32_t kMaxSide = 32767;

struct Registry
{
  std::mutex mutex;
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
  if (!data || size < 24 || std::memcmp(data, kSignature, 8) != 0) return false;
  if (BigEndian32(data + 8) != 13 || std::memcmp(data + 12, "IHDR", 4) != 0) return false;
  const uint32_t w = BigEndian32(data + 16), h = BigEndian32(data + 20);
  if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

SharedPng::SharedPng(const unsigned char* data, std::size_t size, int width, int height)
  : mData(data), mSize(size), mWidth(width), mHeight(height)
{
}

const SharedPng* SharedPng::For(const unsigned char* data, std::size_t size)
{
  int w = 0, h = 0;
  if (!PngHeaderSize(data, size, w, h)) return nullptr;
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> lock(r.mutex);
  auto& entry = r.entries[{data, size}];
  if (!entry) entry = std::make_unique<SharedPng>(data, size, w, h);
  return entry.get();
}

cairo_surface_t* SharedPng::Decoded() const
{
  std::call_once(mOnce, [this] {
    PngReader reader{mData, mSize, 0};
    cairo_surface_t* s = cairo_image_surface_create_from_png_stream(ReadPngBytes, &reader);
    mTried.store(true, std::memory_order_release);
    const bool ok = cairo_surface_status(s) == CAIRO_STATUS_SUCCESS && cairo_image_surface_get_width(s) == mWidth &&
                    cairo_image_surface_get_height(s) == mHeight;
    if (!ok)
    {
      cairo_surface_destroy(s);
      return;
    }
    cairo_surface_flush(s);
    mDecoded = s;
  });
  return mDecoded;
}
} // namespace iplug::igraphics
