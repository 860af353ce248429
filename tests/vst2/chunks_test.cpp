/*
 * Tests the VST 2 chunk interface of the built plug-in: framing of program and bank chunks,
 * byte-identical round trips, and restoring saved state into a fresh instance. It also checks that
 * truncated, damaged or badly sized chunks are refused and leave the state as it was.
 * Vst2ChunkTest adds ExpectRejected, which snapshots the parameters, the program name and the bank
 * chunk, then sets a chunk and requires a 0 result with all three unchanged. Customize first moves
 * several parameters off their defaults, so that a restore, or a partly applied rejected one,
 * shows up.
 */
#include <cstring>

#include "tests/vst2/Vst2Fixture.h"

namespace
{
// Copies four bytes at `at` in host byte order; memcpy avoids an unaligned read, and the caller
// keeps at + 4 within the vector.
int32_t ReadInt(const std::vector<uint8_t>& bytes, size_t at)
{
  int32_t v = 0;
  std::memcpy(&v, bytes.data() + at, sizeof(v));
  return v;
}

void WriteInt(std::vector<uint8_t>& bytes, size_t at, int32_t v) { std::memcpy(bytes.data() + at, &v, sizeof(v)); }

// Parameters away from their defaults, so a restore that touched them would show.
void Customize(vst2host::Vst2Instance& plug)
{
  plug.SetParameter(kParamSatOn, 1.0f);
  plug.SetParameter(kParamSatMode, 1.0f / 3.0f);
  plug.SetParameter(kParamSatStages, 0.5f);
  plug.SetParameter(23, 0.75f);
}

class Vst2ChunkTest : public Vst2Test
{
protected:
  // Sets a damaged chunk and checks that the host was told "no" and nothing changed.
  void ExpectRejected(bool program, const std::vector<uint8_t>& data, const std::string& what)
  {
    // The bank chunk is captured as well, so a change to state outside the parameter values is
    // also caught.
    const std::vector<float> before = plug->AllParameters();
    const std::string name = plug->ProgramName();
    const std::vector<uint8_t> bankBefore = plug->GetChunk(false);
    EXPECT_EQ(plug->SetChunk(program, data), 0) << what;
    EXPECT_EQ(plug->AllParameters(), before) << what;
    EXPECT_EQ(plug->ProgramName(), name) << what;
    EXPECT_EQ(plug->GetChunk(false), bankBefore) << what;
  }
};
} // namespace

TEST_F(Vst2ChunkTest, ProgramAndBankChunksAreFramed)
{
  for (bool program : {true, false})
  {
    const std::vector<uint8_t> chunk = plug->GetChunk(program);
    ASSERT_GT(chunk.size(), 8u);
    EXPECT_EQ(std::memcmp(chunk.data(), "tffp", 4), 0);
    // For both kinds, bytes 0–3 hold the tag "tffp" and bytes 4–7 the integer 0x10000.
    EXPECT_EQ(ReadInt(chunk, 4), 0x10000);
  }
  // Bank: name length, name, initialised flag, then the slot's block.
  const std::vector<uint8_t> bank = plug->GetChunk(false);
  const std::string name = plug->ProgramName();
  // From offset 8: the name length n, the name at bytes 12 through 12+n-1, then the initialised
  // flag at 12+n, which must be 1.
  ASSERT_EQ(ReadInt(bank, 8), static_cast<int32_t>(name.size()));
  EXPECT_EQ(std::string(bank.begin() + 12, bank.begin() + 12 + static_cast<long>(name.size())), name);
  EXPECT_EQ(bank[12 + name.size()], 1);
}

TEST_F(Vst2ChunkTest, RoundTripsAreByteIdentical)
{
  Customize(*plug);
  for (bool program : {true, false})
  {
    const std::vector<uint8_t> first = plug->GetChunk(program);
    const std::vector<float> values = plug->AllParameters();
    // Setting a chunk and reading it back must give the same bytes and the same parameter values.
    ASSERT_EQ(plug->SetChunk(program, first), 1);
    EXPECT_EQ(plug->GetChunk(program), first) << (program ? "program" : "bank");
    EXPECT_EQ(plug->AllParameters(), values);
  }
}

TEST_F(Vst2ChunkTest, RestoringBringsBackTheSavedState)
{
  Customize(*plug);
  const std::vector<float> saved = plug->AllParameters();
  for (bool program : {true, false})
  {
    const std::vector<uint8_t> chunk = plug->GetChunk(program);
    auto other = Make();
    ASSERT_NE(other, nullptr);
    // The new instance must start different from saved, or the restore would prove nothing.
    ASSERT_NE(other->AllParameters(), saved);
    // Clearing the log first means updateDisplays counts only callbacks caused by SetChunk.
    other->ClearLog();
    ASSERT_EQ(other->SetChunk(program, chunk), 1);
    EXPECT_EQ(other->AllParameters(), saved) << (program ? "program" : "bank");
    EXPECT_EQ(other->GetChunk(program), chunk);
    // A bank recalls the current program, which the host is told to show again.
    if (!program)
    {
      EXPECT_GE(other->Log().updateDisplays, 1);
    }
  }
}

TEST_F(Vst2ChunkTest, TruncatedChunksAreRejected)
{
  for (bool program : {true, false})
  {
    Customize(*plug);
    const std::vector<uint8_t> chunk = plug->GetChunk(program);
    // Changed after the chunk is taken, so the current state differs from the chunk's and a
    // partial restore would be visible.
    plug->SetParameter(kParamSatStages, 0.0f);
    // Every prefix, from one byte up to one byte short of the full chunk, must be rejected.
    for (size_t n = 1; n < chunk.size(); ++n)
      ExpectRejected(program, std::vector<uint8_t>(chunk.begin(), chunk.begin() + static_cast<long>(n)),
                     (program ? "program cut at " : "bank cut at ") + std::to_string(n));
  }
}

TEST_F(Vst2ChunkTest, DamagedFramingIsRejected)
{
  Customize(*plug);
  const std::vector<uint8_t> program = plug->GetChunk(true);
  const std::vector<uint8_t> bank = plug->GetChunk(false);
  plug->SetParameter(kParamSatStages, 0.0f);

  // Takes the chunk by value, so each case damages its own copy and the originals stay intact.
  auto damaged = [](std::vector<uint8_t> bytes, auto change) {
    change(bytes);
    return bytes;
  };
  ExpectRejected(true, damaged(program, [](auto& b) { b[0] = 'x'; }), "program magic");
  ExpectRejected(true, damaged(program, [](auto& b) { b[9] ^= 0x40; }), "program block tag");
  // Offset 8 + 28 is the text length field of the block that follows the 8-byte framing; 8 + 32 is
  // the first text byte.
  ExpectRejected(true, damaged(program, [](auto& b) { WriteInt(b, 8 + 28, -1); }), "negative text length");
  ExpectRejected(true, damaged(program, [](auto& b) { WriteInt(b, 8 + 28, 1 << 30); }), "oversized text length");
  ExpectRejected(true, damaged(program, [](auto& b) { b[8 + 32] = '#'; }), "state text");
  // Damage is still damage when bytes follow: a block whose end was lost (zeros in its place),
  // or whose text is broken, followed by padding.
  ExpectRejected(true, damaged(program, [](auto& b) { b.resize(b.size() - 30); b.resize(b.size() + 30 + 7); }),
                 "program cut short, then padded");
  // Breaks the text and then appends 4096 bytes, so trailing bytes cannot hide the damage.
  ExpectRejected(true, damaged(program, [](auto& b) { b[8 + 32] = '#'; b.resize(b.size() + 4096, 0xAB); }),
                 "state text, then trailing bytes");
  ExpectRejected(false, damaged(bank, [](auto& b) { b[0] = 'x'; }), "bank magic");
  ExpectRejected(false, damaged(bank, [](auto& b) { WriteInt(b, 8, -1); }), "negative name length");
  ExpectRejected(false, damaged(bank, [](auto& b) { WriteInt(b, 8, 0x7FFFFFFF); }), "huge name length");
  // A name length of 256 must be refused as longer than a program slot allows.
  ExpectRejected(false, damaged(bank, [](auto& b) { WriteInt(b, 8, 256); }), "name longer than a slot");
  // Overwrites the flag byte just after the name with 7 instead of 1.
  ExpectRejected(false, damaged(bank, [&](auto& b) { b[12 + static_cast<size_t>(ReadInt(b, 8))] = 7; }),
                 "initialised flag");
  ExpectRejected(false, damaged(bank, [](auto& b) { b.resize(b.size() - 30); b.resize(b.size() + 30 + 4096); }),
                 "bank cut short, then padded");
}

// Some hosts hand a chunk back rounded up in size: the block is read and what follows ignored.
TEST_F(Vst2ChunkTest, TrailingBytesAfterTheBlockAreIgnored)
{
  Customize(*plug);
  const std::vector<float> saved = plug->AllParameters();
  for (bool program : {true, false})
  {
    const std::vector<uint8_t> chunk = plug->GetChunk(program);
    for (size_t extra : {size_t{1}, size_t{7}, size_t{4096}})
    {
      for (uint8_t fill : {uint8_t{0}, uint8_t{0xAB}})
      {
        SCOPED_TRACE(std::string(program ? "program" : "bank") + " + " + std::to_string(extra) + " bytes of " +
                     std::to_string(fill));
        std::vector<uint8_t> padded = chunk;
        // Each padding size (1, 7, 4096) is tried with a 0 fill and a 0xAB fill, each time on a
        // fresh instance.
        padded.resize(chunk.size() + extra, fill);
        auto other = Make();
        ASSERT_NE(other, nullptr);
        ASSERT_NE(other->AllParameters(), saved);
        ASSERT_EQ(other->SetChunk(program, padded), 1);
        EXPECT_EQ(other->AllParameters(), saved);
        // What the host gets back is the block alone.
        EXPECT_EQ(other->GetChunk(program), chunk);
      }
    }
  }
}

TEST_F(Vst2ChunkTest, BadSizesAndPointersAreRejected)
{
  std::vector<uint8_t> chunk = plug->GetChunk(true);
  const std::vector<float> before = plug->AllParameters();
  for (bool program : {true, false})
  {
    // index selects program or bank; the value argument carries the chunk size.
    const int32_t index = program ? vst2::kChunkProgram : vst2::kChunkBank;
    // Negative, zero and 2^(bits-2) sizes, a null data pointer, and a get with no pointer must
    // each return 0.
    EXPECT_EQ(plug->Dispatch(vst2::kEffSetChunk, index, -static_cast<intptr_t>(chunk.size()), chunk.data()), 0);
    EXPECT_EQ(plug->Dispatch(vst2::kEffSetChunk, index, 0, chunk.data()), 0);
    EXPECT_EQ(plug->Dispatch(vst2::kEffSetChunk, index, intptr_t{1} << (sizeof(intptr_t) * 8 - 2), chunk.data()), 0);
    EXPECT_EQ(plug->Dispatch(vst2::kEffSetChunk, index, static_cast<intptr_t>(chunk.size()), nullptr), 0);
    EXPECT_EQ(plug->Dispatch(vst2::kEffGetChunk, index, 0, nullptr), 0);
  }
  // None of the refused calls may change any parameter.
  EXPECT_EQ(plug->AllParameters(), before);
}
