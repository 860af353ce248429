/*
 * Reads, checks and writes the packed bitmap format: a header, a table of band offsets, then each
 * band's rows deflated with zlib as its own stream. Parse validates the header and the order of
 * the offsets once, so UnpackBand can rely on them when it inflates one band into a caller's rows;
 * PackBitmap writes the same layout from raw pixel words. Pixel bytes go low byte first, matching
 * the little-endian words cairo keeps in memory.
 */
#include "platform/iplug/graphics/packed/PackedBitmap.h"

#include <zlib.h>

#include <bit>
#include <cstring>
#include <vector>

namespace iplug::igraphics
{
namespace
{
// The pixels are stored as the words cairo keeps in memory, which are little-endian here.
static_assert(std::endian::native == std::endian::little, "packed bitmaps hold little-endian words");

constexpr unsigned char kMagic[8] = {'O', 'M', 'B', 'P', 'A', 'C', 'K', '1'};
constexpr std::size_t kHeaderSize = 24;
// Cairo's image surfaces stop at this side.
constexpr uint32_t kMaxSide = 32767;

// Header fields and offsets are little-endian: bytes 0D 00 00 00 give 13.
uint32_t Le32(const unsigned char* p)
{
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

void PutLe32(std::string& out, uint32_t v)
{
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// Offset i sits in the table that starts right after the 24-byte header.
uint32_t Offset(const unsigned char* data, int i) { return Le32(data + kHeaderSize + 4 * static_cast<std::size_t>(i)); }
} // namespace

bool PackedBitmap::Parse(const unsigned char* data, std::size_t size, PackedBitmap& out)
{
  if (!data || size < kHeaderSize || std::memcmp(data, kMagic, sizeof(kMagic)) != 0) return false;
  const uint32_t w = Le32(data + 8), h = Le32(data + 12), rows = Le32(data + 16), bands = Le32(data + 20);
  if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide || rows == 0 || rows > h) return false;
  // The band count must be height over rows per band, rounded up: height 100 with 16 rows gives 7
  // bands, the last holding 4 rows.
  if (bands != (h + rows - 1) / rows) return false;
  // Computed in size_t, so a huge band count cannot wrap; the size check below then rejects it.
  const std::size_t tableEnd = kHeaderSize + 4 * (static_cast<std::size_t>(bands) + 1);
  if (size < tableEnd) return false;
  PackedBitmap p;
  p.data = data;
  p.size = size;
  p.width = static_cast<int>(w);
  p.height = static_cast<int>(h);
  p.bandRows = static_cast<int>(rows);
  p.bandCount = static_cast<int>(bands);
  // The first band must start right at the table's end and the last offset must equal the data
  // size, so no byte is left unaccounted for.
  if (Offset(data, 0) != tableEnd || Offset(data, p.bandCount) != size) return false;
  for (int i = 0; i < p.bandCount; ++i)
    if (Offset(data, i + 1) <= Offset(data, i)) return false;
  out = p;
  return true;
}

bool PackedBitmap::UnpackBand(int band, unsigned char* rows, std::size_t stride) const
{
  if (band < 0 || band >= bandCount || !rows) return false;
  const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
  if (stride < rowBytes) return false;
  // BandEnd gives the last band the remaining rows.
  const int n = BandEnd(band) - BandBegin(band);
  const uint32_t from = Offset(data, band), to = Offset(data, band + 1);
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return false;
  z.next_in = const_cast<Bytef*>(data + from);
  z.avail_in = to - from;
  int rc = Z_OK;
  // Row by row, so that a padded stride is skipped.
  for (int r = 0; r < n && rc == Z_OK; ++r)
  {
    // Each row starts stride bytes after the last; the padding past rowBytes is left untouched.
    z.next_out = rows + static_cast<std::size_t>(r) * stride;
    z.avail_out = static_cast<uInt>(rowBytes);
    rc = inflate(&z, Z_SYNC_FLUSH);
    if (z.avail_out != 0) rc = Z_DATA_ERROR; // ended early or stalled: a damaged band
    else if (rc == Z_STREAM_END && r + 1 < n) rc = Z_DATA_ERROR;
    else if (rc == Z_BUF_ERROR) rc = Z_OK; // the row is full; the next call goes on
  }
  // The band must end exactly after its last row, with nothing left over.
  if (rc == Z_OK)
  {
    // A one-byte spare buffer catches extra output: if inflate writes into it, the band held more
    // than its rows.
    unsigned char spare = 0;
    z.next_out = &spare;
    z.avail_out = 1;
    rc = inflate(&z, Z_FINISH);
    if (z.avail_out != 1) rc = Z_DATA_ERROR;
  }
  // Success needs the stream's end and all of the band's input consumed, so trailing bytes after
  // the stream also fail.
  const bool ok = rc == Z_STREAM_END && z.avail_in == 0;
  inflateEnd(&z);
  return ok;
}

std::string PackBitmap(int width, int height, const std::uint32_t* pixels, int bandRows, int level)
{
  if (!pixels || width <= 0 || height <= 0 || static_cast<uint32_t>(width) > kMaxSide ||
      static_cast<uint32_t>(height) > kMaxSide || bandRows <= 0)
    return {};
  // A bitmap shorter than one band becomes a single band.
  if (bandRows > height) bandRows = height;
  const int bands = (height + bandRows - 1) / bandRows;
  const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
  std::string body;
  std::vector<uint32_t> offsets;
  const std::size_t tableEnd = kHeaderSize + 4 * (static_cast<std::size_t>(bands) + 1);
  std::vector<unsigned char> bytes;
  std::vector<Bytef> deflated;
  for (int b = 0; b < bands; ++b)
  {
    const int begin = b * bandRows, end = b + 1 < bands ? begin + bandRows : height;
    bytes.resize(rowBytes * static_cast<std::size_t>(end - begin));
    for (std::size_t i = 0; i < bytes.size() / 4; ++i)
    {
      // Unpadded rows make a band's pixels contiguous, so i walks its words from the band's first
      // row.
      const uint32_t p = pixels[static_cast<std::size_t>(begin) * width + i];
      for (int k = 0; k < 4; ++k) bytes[i * 4 + k] = static_cast<unsigned char>((p >> (8 * k)) & 0xFF);
    }
    uLongf length = compressBound(static_cast<uLong>(bytes.size()));
    deflated.resize(length);
    if (compress2(deflated.data(), &length, bytes.data(), static_cast<uLong>(bytes.size()), level) != Z_OK) return {};
    // Offsets count from the start of the output, including the header and table written
    // afterwards.
    offsets.push_back(static_cast<uint32_t>(tableEnd + body.size()));
    body.append(reinterpret_cast<const char*>(deflated.data()), length);
    // Offsets are 32-bit, so output past UINT32_MAX bytes gives an empty result.
    if (tableEnd + body.size() > UINT32_MAX) return {};
  }
  // The extra last offset marks the end of the final band.
  offsets.push_back(static_cast<uint32_t>(tableEnd + body.size()));
  std::string out(reinterpret_cast<const char*>(kMagic), sizeof(kMagic));
  for (uint32_t v : {static_cast<uint32_t>(width), static_cast<uint32_t>(height), static_cast<uint32_t>(bandRows),
                     static_cast<uint32_t>(bands)})
    PutLe32(out, v);
  for (uint32_t o : offsets) PutLe32(out, o);
  out += body;
  return out;
}
} // namespace iplug::igraphics
