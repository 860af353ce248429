/*
 * Round-trips generated pixels through PackBitmap and PackedBitmap::Parse/UnpackBand, then checks
 * that damaged input is refused. Parse must succeed before bandCount, BandBegin, BandEnd or
 * UnpackBand are used. Each band is unpacked separately into rows the caller owns, at a stride the
 * caller chooses. Header fields are patched in place with PutLe32 at the byte offsets the case
 * names label, so each refusal is tested one field at a time.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/iplug/graphics/packed/PackedBitmap.h"

namespace
{
using iplug::igraphics::PackBitmap;
using iplug::igraphics::PackedBitmap;

std::vector<uint32_t> Pixels(int w, int h)
{
  std::vector<uint32_t> px(static_cast<size_t>(w) * h);
  // Each pixel gets a value derived from its index, so neighbouring pixels differ; the OR keeps
  // the top byte non-zero, so no pixel is all zero.
  for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<uint32_t>(i * 2654435761u) | 0x01000000u;
  return px;
}

const unsigned char* Bytes(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }

void PutLe32(std::string& s, size_t at, uint32_t v)
{
  // Writes v little-endian over four bytes that must already exist: at + 3 has to be inside s,
  // since indexing does not grow the string.
  for (int k = 0; k < 4; ++k) s[at + k] = static_cast<char>((v >> (8 * k)) & 0xFF);
}

// Every band unpacked into rows of `stride` bytes; the padding after each row must stay as it was.
TEST(PackedBitmap, BandsUnpackToThePixelsPacked)
{
  struct Case
  {
    int w, h, bandRows;
  } cases[] = {{1, 1, 16}, {5, 33, 16}, {7, 32, 16}, {3, 4, 100}, {936, 20, 16}};
  for (const Case& c : cases)
  {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " / " << c.bandRows);
    const auto px = Pixels(c.w, c.h);
    const std::string packed = PackBitmap(c.w, c.h, px.data(), c.bandRows);
    PackedBitmap p;
    ASSERT_TRUE(PackedBitmap::Parse(Bytes(packed), packed.size(), p));
    EXPECT_EQ(p.width, c.w);
    EXPECT_EQ(p.height, c.h);
    ASSERT_EQ(p.BandEnd(p.bandCount - 1), c.h);
    // Eight bytes of padding per row, prefilled with 0xAB, reveal any write past a row's w * 4
    // bytes.
    const size_t stride = static_cast<size_t>(c.w) * 4 + 8;
    std::vector<unsigned char> out(stride * c.h, 0xAB);
    for (int b = 0; b < p.bandCount; ++b)
      ASSERT_TRUE(p.UnpackBand(b, out.data() + p.BandBegin(b) * stride, stride)) << "band " << b;
    for (int y = 0; y < c.h; ++y)
    {
      ASSERT_EQ(std::memcmp(out.data() + y * stride, &px[static_cast<size_t>(y) * c.w], static_cast<size_t>(c.w) * 4), 0)
        << "row " << y;
      for (size_t k = static_cast<size_t>(c.w) * 4; k < stride; ++k) ASSERT_EQ(out[y * stride + k], 0xAB) << "row " << y;
    }
  }
}

// Damaged or mismatched bytes are refused whole, before anything is drawn from them.
TEST(PackedBitmap, DamagedHeadersAreRefused)
{
  const auto px = Pixels(6, 40);
  const std::string good = PackBitmap(6, 40, px.data(), 16); // three bands
  struct Case
  {
    const char* what;
    std::string bytes;
  };
  std::vector<Case> cases;
  // Each case copies the good bytes and overwrites one 32-bit field; going by the case names,
  // width is at 8, height at 12, band rows at 16, band count at 20 and the offset table starts at
  // 24.
  auto with = [&](const char* what, size_t at, uint32_t v) {
    std::string s = good;
    PutLe32(s, at, v);
    cases.push_back({what, s});
  };
  cases.push_back({"empty", ""});
  cases.push_back({"header cut", good.substr(0, 20)});
  cases.push_back({"offsets cut", good.substr(0, 30)});
  cases.push_back({"last band cut", good.substr(0, good.size() - 1)});
  cases.push_back({"bytes after the end", good + "x"});
  cases.push_back({"a PNG", std::string("\x89PNG\r\n\x1a\n", 8) + good.substr(8)});
  with("zero width", 8, 0);
  with("zero height", 12, 0);
  with("too wide", 8, 40000);
  with("zero band rows", 16, 0);
  // 40 rows in bands of 16 need three bands, so a count of 2 disagrees with the rows.
  with("band count not the rows'", 20, 2);
  with("first offset off the table", 24, 0);
  with("offsets going back", 28, 0);
  with("empty band", 28, 40);
  PackedBitmap p;
  EXPECT_TRUE(PackedBitmap::Parse(Bytes(good), good.size(), p));
  for (const Case& c : cases)
  {
    PackedBitmap untouched;
    EXPECT_FALSE(PackedBitmap::Parse(Bytes(c.bytes), c.bytes.size(), untouched)) << c.what;
    // A refused Parse leaves data null, so nothing from the bad bytes is kept.
    EXPECT_EQ(untouched.data, nullptr) << c.what;
  }
}

// A band must inflate to exactly its rows: damaged, short or long streams fail, the others still
// unpack.
TEST(PackedBitmap, ABandThatDoesNotInflateToItsRowsFails)
{
  const auto px = Pixels(6, 48);
  std::string damaged = PackBitmap(6, 48, px.data(), 16);
  PackedBitmap p;
  ASSERT_TRUE(PackedBitmap::Parse(Bytes(damaged), damaged.size(), p));
  // Band 1's offset is the second table entry, at byte 28; only its low two bytes are read, which
  // is enough for an offset in a file this small.
  const uint32_t band1 = static_cast<uint32_t>(Bytes(damaged)[28]) | Bytes(damaged)[29] << 8;
  // Flipping a byte inside band 1's stream leaves the header intact, so Parse still succeeds and
  // only that band fails.
  damaged[band1 + 4] = static_cast<char>(damaged[band1 + 4] ^ 0x5A);
  ASSERT_TRUE(PackedBitmap::Parse(Bytes(damaged), damaged.size(), p));
  std::vector<unsigned char> out(6 * 4 * 48);
  EXPECT_TRUE(p.UnpackBand(0, out.data(), 24));
  EXPECT_FALSE(p.UnpackBand(1, out.data() + 16 * 24, 24));
  EXPECT_TRUE(p.UnpackBand(2, out.data() + 32 * 24, 24));
  // Band 3 and band -1 are outside the three bands that 48 rows in 16 make.
  EXPECT_FALSE(p.UnpackBand(3, out.data(), 24));
  EXPECT_FALSE(p.UnpackBand(-1, out.data(), 24));

  // The same streams read as narrower or wider rows: too many bytes, too few.
  const std::string packed = PackBitmap(6, 48, px.data(), 16);
  for (uint32_t width : {5u, 7u})
  {
    std::string s = packed;
    // Patching only the width keeps the band count valid. Each band still inflates to 6 * 4 * 16 =
    // 384 bytes, more than the 320 a 5-wide band needs and fewer than the 448 a 7-wide band needs.
    PutLe32(s, 8, width);
    ASSERT_TRUE(PackedBitmap::Parse(Bytes(s), s.size(), p));
    std::vector<unsigned char> rows(static_cast<size_t>(width) * 4 * 16);
    EXPECT_FALSE(p.UnpackBand(0, rows.data(), width * 4)) << width;
  }
}
} // namespace
