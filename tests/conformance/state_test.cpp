/*
 * Checks that state chunks survive a round trip and that damaged ones are refused without effect.
 * Each damage alters a copy of a good chunk, and the instance that saved that chunk must refuse
 * the copy and keep its parameters and saved bytes. Padding is tested apart: bytes after the block
 * must be accepted and dropped. The damages reach the block's words by searching for its tags
 * rather than by fixed offsets from the start.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "tests/conformance/ConformanceFixture.h"

namespace conformance
{
namespace
{
using Bytes = std::vector<uint8_t>;

size_t Find(const Bytes& b, const char* what)
{
  // Gives the offset of the first match, or b.size() when the text is absent.
  const auto it = std::search(b.begin(), b.end(), what, what + std::strlen(what));
  return static_cast<size_t>(it - b.begin());
}

void AddToWord(Bytes& b, size_t at, uint32_t delta)
{
  uint32_t v = 0;
  // memcpy reads the word in host byte order with no alignment need. The unsigned addition wraps,
  // so adding 0xFFFFFFFF takes 1 off, and adding 0x80000000 flips the top bit, so a small length
  // reads as negative when taken as signed.
  std::memcpy(&v, b.data() + at, 4);
  v += delta;
  std::memcpy(b.data() + at, &v, 4);
}

Bytes Random(size_t n, uint32_t seed)
{
  std::mt19937 rng(seed);
  Bytes b(n);
  // Each byte keeps the low eight bits of one draw, so the same seed always gives the same bytes.
  for (auto& x : b) x = static_cast<uint8_t>(rng());
  return b;
}

struct Damage
{
  const char* name;
  // Takes the chunk by value, so the good chunk stays intact for the next damage.
  std::function<Bytes(Bytes)> apply;
};

// Offsets inside the host block: "RIFF" size version "KNCM" "KNCS" size version length text.
const Damage kDamages[] = {
  {"one byte", [](Bytes b) { b.resize(1); return b; }},
  {"header only", [](Bytes b) { b.resize(Find(b, "RIFF") + 8); return b; }},
  {"cut before the text", [](Bytes b) { b.resize(Find(b, "RIFF") + 32); return b; }},
  {"cut in half", [](Bytes b) { b.resize(b.size() / 2); return b; }},
  {"last byte missing", [](Bytes b) { b.pop_back(); return b; }},
  {"random of the same size", [](Bytes b) { return Random(b.size(), 1); }},
  {"random, short", [](Bytes) { return Random(40, 2); }},
  {"first byte", [](Bytes b) { b[0] ^= 0x20; return b; }},
  {"RIFF tag", [](Bytes b) { b[Find(b, "RIFF")] = 'X'; return b; }},
  {"outer size + 1", [](Bytes b) { AddToWord(b, Find(b, "RIFF") + 4, 1); return b; }},
  {"outer size huge", [](Bytes b) { AddToWord(b, Find(b, "RIFF") + 4, 0x7FFF0000u); return b; }},
  {"outer version", [](Bytes b) { AddToWord(b, Find(b, "RIFF") + 8, 1); return b; }},
  {"KNCM tag", [](Bytes b) { b[Find(b, "KNCM") + 3] = 'X'; return b; }},
  {"KNCS tag", [](Bytes b) { b[Find(b, "KNCS") + 3] = 'X'; return b; }},
  {"inner size - 1", [](Bytes b) { AddToWord(b, Find(b, "KNCS") + 4, 0xFFFFFFFFu); return b; }},
  {"inner version", [](Bytes b) { AddToWord(b, Find(b, "KNCS") + 8, 1); return b; }},
  {"text length + 1", [](Bytes b) { AddToWord(b, Find(b, "KNCS") + 12, 1); return b; }},
  {"text length negative", [](Bytes b) { AddToWord(b, Find(b, "KNCS") + 12, 0x80000000u); return b; }},
  {"text not XML", [](Bytes b) { b[Find(b, "<?xml")] = 0x01; return b; }},
  {"text cut inside an element", [](Bytes b) { std::fill(b.begin() + static_cast<std::ptrdiff_t>(Find(b, "<Param ")), b.end() - 8, ' '); return b; }},
};

// Hosts may hand a chunk back rounded up: bytes after the block are ignored.
const Damage kPaddings[] = {
  {"one byte more", [](Bytes b) { b.push_back(0); return b; }},
  {"a kilobyte more", [](Bytes b) { const Bytes r = Random(1024, 9); b.insert(b.end(), r.begin(), r.end()); return b; }},
};

// The chunk returned equals the chunk set, also when padded; damaged chunks are refused and
// change nothing.
TEST(Conformance, StateChunks)
{
  for (bool program : {true, false})
  {
    SCOPED_TRACE(program ? "program chunk" : "bank chunk");
    auto plug = Start();
    ASSERT_NE(plug, nullptr);
    // Away from the defaults, so that a reset would show.
    Colour(*plug);
    Set(*plug, kOversampling, "2x");
    Set(*plug, kMix, "70");
    const Bytes good = plug->GetChunk(program);
    ASSERT_FALSE(good.empty());

    // A fresh instance must take the good chunk and hand back the same bytes and the same values.
    auto other = Start();
    ASSERT_NE(other, nullptr);
    ASSERT_EQ(other->SetChunk(program, good), 1);
    EXPECT_EQ(other->GetChunk(program), good);
    EXPECT_EQ(other->AllParameters(), plug->AllParameters());

    for (const Damage& p : kPaddings)
    {
      SCOPED_TRACE(p.name);
      auto padded = Start();
      ASSERT_NE(padded, nullptr);
      // Padded chunks are accepted, but the chunk saved afterwards is the unpadded one.
      EXPECT_EQ(padded->SetChunk(program, p.apply(good)), 1);
      EXPECT_EQ(padded->GetChunk(program), good);
      EXPECT_EQ(padded->AllParameters(), plug->AllParameters());
    }

    const std::vector<float> params = plug->AllParameters();
    for (const Damage& d : kDamages)
    {
      SCOPED_TRACE(d.name);
      const Bytes bad = d.apply(good);
      // A damage that left the bytes unchanged would make the refusal check meaningless.
      ASSERT_NE(bad, good);
      // The damage goes to the instance that saved good. A refusal (0) must leave its parameters
      // and its saved chunk as they were.
      EXPECT_EQ(plug->SetChunk(program, bad), 0);
      EXPECT_EQ(plug->AllParameters(), params);
      EXPECT_EQ(plug->GetChunk(program), good);
    }
  }
}
} // namespace
} // namespace conformance
