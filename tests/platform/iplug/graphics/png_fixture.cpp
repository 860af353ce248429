/*
 * Builds a minimal valid PNG in memory from ARGB pixels, for tests that need real PNG bytes. Each
 * row is written unfiltered as RGBA and wrapped in a zlib stream of stored, uncompressed blocks.
 * The result is framed as IHDR, IDAT and IEND chunks, each with its CRC.
 */
#include "TestPng.h"

#include <algorithm>

namespace
{
uint32_t Crc32(const std::string& bytes, size_t from)
{
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = from; i < bytes.size(); ++i)
  {
    crc ^= static_cast<unsigned char>(bytes[i]);
    // Bitwise reflected CRC-32: the mask is all ones exactly when the low bit is set.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

void Put32(std::string& out, uint32_t v)
{
  for (int s = 24; s >= 0; s -= 8) out += static_cast<char>((v >> s) & 0xFF);
}

void Chunk(std::string& png, const char* type, const std::string& data)
{
  Put32(png, static_cast<uint32_t>(data.size()));
  // The CRC covers the type and the data but not the length.
  std::string body = type + data;
  png += body;
  Put32(png, Crc32(body, 0));
}
} // namespace

std::string EncodePng(int width, int height, const std::vector<uint32_t>& argb)
{
  std::string raw;
  for (int y = 0; y < height; ++y)
  {
    raw += '\0'; // no filter
    for (int x = 0; x < width; ++x)
    {
      const uint32_t p = argb[static_cast<size_t>(y) * width + x];
      // Bytes go out as R, G and B, then alpha taken from the top byte.
      raw += static_cast<char>((p >> 16) & 0xFF);
      raw += static_cast<char>((p >> 8) & 0xFF);
      raw += static_cast<char>(p & 0xFF);
      raw += static_cast<char>((p >> 24) & 0xFF);
    }
  }
  // zlib stream of stored blocks.
  std::string z = "\x78\x01";
  uint32_t a = 1, b = 0;
  for (unsigned char c : raw)
  {
    // Adler-32 of the raw data, which zlib expects big-endian after the blocks.
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  // The pos == 0 test lets empty input still emit one empty final block. A 16 x 64 image gives 64
  // * 65 = 4160 raw bytes, which fit in one block.
  for (size_t pos = 0; pos < raw.size() || pos == 0;)
  {
    const size_t n = std::min<size_t>(65535, raw.size() - pos);
    const bool last = pos + n >= raw.size();
    // Block header: the final flag, then the length and its complement, both little-endian.
    z += static_cast<char>(last ? 1 : 0);
    z += static_cast<char>(n & 0xFF);
    z += static_cast<char>(n >> 8);
    z += static_cast<char>(~n & 0xFF);
    z += static_cast<char>((~n >> 8) & 0xFF);
    z += raw.substr(pos, n);
    pos += n;
    if (last) break;
  }
  Put32(z, (b << 16) | a);

  std::string png = "\x89PNG\r\n\x1a\n";
  std::string ihdr;
  Put32(ihdr, static_cast<uint32_t>(width));
  Put32(ihdr, static_cast<uint32_t>(height));
  ihdr += std::string("\x08\x06\x00\x00\x00", 5); // 8 bits, RGBA
  Chunk(png, "IHDR", ihdr);
  Chunk(png, "IDAT", z);
  Chunk(png, "IEND", "");
  return png;
}
