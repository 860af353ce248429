#include <cstdint>
#include <cstring>
#include <limits>

#include "plugin/Ombrelnogpu.h"

// One state block, little-endian:
//   0 "RIFF", 4 outer size (from 8 to the end), 8 outer version 1, 12 "KNCM", 16 "KNCS",
//   20 inner size (from 24 to the end of the text), 24 inner version 1, 28 text length N,
//   32 the text, then a zero pad byte when the inner size is odd and another when the outer
//   size is odd.
namespace
{
constexpr char kRiffTag[4] = {'R', 'I', 'F', 'F'};
constexpr char kOuterTag[4] = {'K', 'N', 'C', 'M'};
constexpr char kInnerTag[4] = {'K', 'N', 'C', 'S'};
constexpr uint32_t kBlockVersion = 1;

void PutTag(iplug::IByteChunk& chunk, const char (&tag)[4]) { chunk.PutBytes(tag, 4); }

void PutPadIfOdd(iplug::IByteChunk& chunk, uint32_t size)
{
  if (size & 1)
  {
    const uint8_t zero = 0;
    chunk.Put(&zero);
  }
}

// True when the four bytes at pos lie inside the chunk and equal the tag.
bool TagAt(const iplug::IByteChunk& chunk, int64_t pos, const char (&tag)[4])
{
  return pos >= 0 && pos + 4 <= chunk.Size() && std::memcmp(chunk.GetData() + pos, tag, 4) == 0;
}

// Reads a 32-bit field at pos; false when it does not lie wholly inside the chunk.
bool U32At(const iplug::IByteChunk& chunk, int64_t pos, uint32_t& value)
{
  if (pos < 0 || pos + 4 > chunk.Size()) return false;
  std::memcpy(&value, chunk.GetData() + pos, 4);
  return true;
}
} // namespace

bool Ombrelnogpu::WriteStateChunk(iplug::IByteChunk& chunk)
{
  const int start = chunk.Size();
  const uint32_t placeholder = 0;
  PutTag(chunk, kRiffTag);
  chunk.Put(&placeholder);
  chunk.Put(&kBlockVersion);
  PutTag(chunk, kOuterTag);
  PutTag(chunk, kInnerTag);
  chunk.Put(&placeholder);
  chunk.Put(&kBlockVersion);

  const bool ok = SerializeParams2XMLString(*this, chunk);

  const auto innerSize = static_cast<uint32_t>(chunk.Size() - (start + 24));
  chunk.Overwrite(&innerSize, start + 20);
  PutPadIfOdd(chunk, innerSize);
  const auto outerSize = static_cast<uint32_t>(chunk.Size() - (start + 8));
  chunk.Overwrite(&outerSize, start + 4);
  PutPadIfOdd(chunk, outerSize);
  return ok;
}

int Ombrelnogpu::ReadStateChunk(const iplug::IByteChunk& chunk, int startPos)
{
  return ReadStateChunkChecked(chunk, startPos).pos;
}

iplug::IPluginBase::StateReadResult Ombrelnogpu::ReadStateChunkChecked(const iplug::IByteChunk& chunk, int startPos)
{
  const int64_t p = startPos;
  uint32_t outerSize = 0, outerVersion = 0, innerSize = 0, innerVersion = 0;

  if (chunk.Size() == 0) return {startPos, false};
  if (!TagAt(chunk, p, kRiffTag)) return {startPos, false};
  if (!U32At(chunk, p + 4, outerSize) || !U32At(chunk, p + 8, outerVersion)) return {-1, false};
  if (outerVersion != kBlockVersion) return {startPos + 12, false};
  if (!TagAt(chunk, p + 12, kOuterTag)) return {startPos + 12, false};
  if (!TagAt(chunk, p + 16, kInnerTag)) return {startPos + 16, false};
  if (!U32At(chunk, p + 20, innerSize) || !U32At(chunk, p + 24, innerVersion)) return {-1, false};
  if (innerSize == 0 || innerVersion != kBlockVersion) return {startPos + 28, false};

  // The position after the block follows the outer size even past the end of the chunk; one
  // that an int cannot hold is no position at all.
  const int64_t next = p + 8 + outerSize + (outerSize & 1);
  if (next > std::numeric_limits<int>::max()) return {-1, false};

  const int textEnd = UnSerializeXMLString2Params(*this, chunk, startPos + 28, mPresetLibrary.mPresetParamsOnly,
                                                  mPresetLibrary.mPresetParams);
  return {static_cast<int>(next), textEnd > 0};
}
