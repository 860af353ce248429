/*
 * Tests CheckStateBlock, which takes a chunk and a start offset and returns where a well-formed
 * state block ends, or -1 when the framing is damaged, truncated, or starts at a bad offset. Block
 * builds a reference block so that single fields can be overwritten at known offsets or the block
 * cut short.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "plugin/persistence/StateBlockCheck.h"

namespace
{
// A block as the state writer lays it out, behind `lead` bytes of something else.
iplug::IByteChunk Block(const std::string& text, int lead = 0)
{
  // The layout is lead ints, the outer tag, the outer size (24 + n + pad), version 1, two inner
  // tags, the inner size (n + 8), version 1, the length n, the text, and one zero byte if n is
  // odd. For n = 4 that gives an outer size of 28 and 36 bytes in all.
  iplug::IByteChunk c;
  // Each Put writes one int, so a lead of 2 puts the block at offset 8.
  for (int i = 0; i < lead; ++i) c.Put(&lead);
  const int32_t n = static_cast<int32_t>(text.size());
  const uint32_t pad = n % 2;
  const uint32_t outer = 24 + n + pad, inner = n + 8, one = 1;
  c.PutBytes("RIFF", 4);
  c.Put(&outer);
  c.Put(&one);
  c.PutBytes("KNCM", 4);
  c.PutBytes("KNCS", 4);
  c.Put(&inner);
  c.Put(&one);
  c.Put(&n);
  c.PutBytes(text.data(), n);
  if (pad)
  {
    const uint8_t zero = 0;
    c.Put(&zero);
  }
  return c;
}

// Overwrites a 4-byte value at the given offset and fails the test if that offset is outside the
// chunk.
void Poke(iplug::IByteChunk& c, int at, int32_t v) { ASSERT_TRUE(c.Overwrite(&v, at)); }
} // namespace

TEST(StateBlockCheck, IntactBlocksEndWhereTheyEnd)
{
  for (const std::string text : {"", "<a/>", "<odd/>"})
  {
    EXPECT_EQ(CheckStateBlock(Block(text), 0), Block(text).Size()) << text;
    EXPECT_EQ(CheckStateBlock(Block(text, 2), 8), Block(text, 2).Size()) << text;
  }
}

TEST(StateBlockCheck, DamagedFramingIsRefused)
{
  const std::string text = "<PresetXMLTree/>";
  const iplug::IByteChunk good = Block(text);
  const struct
  {
    int at;
    int32_t value;
    const char* what;
  } damage[] = {
    {0, 0x46464952 + 1, "outer tag"},  {4, 0, "outer size"},       {8, 2, "outer version"},
    {12, 0, "first inner tag"},        {16, 0, "second inner tag"}, {20, 9, "inner size"},
    {24, 0, "inner version"},          {28, -1, "negative text length"},
    {28, 0x7FFFFFF0, "oversized text length"},
  };
  for (const auto& d : damage)
  {
    iplug::IByteChunk c = good;
    Poke(c, d.at, d.value);
    EXPECT_EQ(CheckStateBlock(c, 0), -1) << d.what;
  }
  // Every cut shorter than the full block must be refused, including the empty chunk.
  for (int n = 0; n < good.Size(); ++n)
  {
    iplug::IByteChunk cut = good;
    cut.Resize(n);
    EXPECT_EQ(CheckStateBlock(cut, 0), -1) << "cut at " << n;
  }
  // A negative start is refused, and so is a start that does not fall on the block's first byte.
  EXPECT_EQ(CheckStateBlock(good, -4), -1);
  EXPECT_EQ(CheckStateBlock(good, 1), -1);
}

// What a failed write leaves (no text) carries no state.
TEST(StateBlockCheck, HeaderWithoutTextIsRefused)
{
  iplug::IByteChunk c = Block("");
  // Cutting at 28 drops the length field. The sizes are then rewritten to describe that shorter
  // header, so only the missing text marks it as invalid.
  c.Resize(28);
  Poke(c, 4, 20);
  Poke(c, 20, 4);
  EXPECT_EQ(CheckStateBlock(c, 0), -1);
}
