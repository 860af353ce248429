#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace iplug::igraphics
{
// A bitmap stored as premultiplied ARGB words (cairo's own pixels) in bands of rows, each band
// deflated on its own, so a drawing decodes only the rows it shows at memory speed.
//
// Layout, little-endian: "OMBPACK1", width, height, rows per band, band count (32 bits each),
// then band count + 1 offsets from the start (the last one is the end), then the bands.
struct PackedBitmap
{
  const unsigned char* data = nullptr;
  std::size_t size = 0;
  int width = 0;
  int height = 0;
  int bandRows = 0;
  int bandCount = 0;

  // The rows of band `band`: [BandBegin, BandEnd).
  int BandBegin(int band) const { return band * bandRows; }
  int BandEnd(int band) const { return band + 1 < bandCount ? (band + 1) * bandRows : height; }
  int BandOf(int row) const { return row / bandRows; }

  // Reads and checks the header and the offsets; false (and `out` unchanged) when the bytes are
  // not a whole packed bitmap.
  static bool Parse(const unsigned char* data, std::size_t size, PackedBitmap& out);

  // Inflates one band into `rows` (its rows, `stride` bytes apart); false when the band does not
  // inflate to exactly its rows. The rows may hold anything after a failure.
  bool UnpackBand(int band, unsigned char* rows, std::size_t stride) const;
};

// Rows per band: a knob frame spans a few bands, the background about sixty.
constexpr int kPackedBandRows = 16;

// Packs `pixels` (width x height premultiplied ARGB words, rows without padding); empty when the
// size is out of range or deflate fails.
std::string PackBitmap(int width, int height, const std::uint32_t* pixels, int bandRows = kPackedBandRows,
                       int level = 9);
} // namespace iplug::igraphics
