#include <cstdint>
#include <cstring>
#include <limits>

#include "plugin/Ombrelnogpu.h"
#include "plugin/persistence/StateBlock.h"

namespace
{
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
  return AppendStateBlock(chunk, [this](iplug::IByteChunk& c) { return SerializeParams2XMLString(*this, c); });
}

int Ombrelnogpu::ReadStateChunk(const iplug::IByteChunk& chunk, int startPos)
{
  return ReadStateChunkChecked(chunk, startPos).pos;
}

iplug::IPluginBase::StateReadResult Ombrelnogpu::ReadStateChunkChecked(const iplug::IByteChunk& chunk, int startPos)
{
  return ReadStateBlock(chunk, startPos, false);
}

iplug::IPluginBase::StateReadResult Ombrelnogpu::ReadPresetChunk(const iplug::IByteChunk& chunk, int startPos,
                                                                 bool presetParamsOnly)
{
  return ReadStateBlock(chunk, startPos, presetParamsOnly);
}

iplug::IPluginBase::StateReadResult Ombrelnogpu::ReadStateBlock(const iplug::IByteChunk& chunk, int startPos,
                                                                bool presetParamsOnly)
{
  const int64_t p = startPos;
  uint32_t outerSize = 0, outerVersion = 0, innerSize = 0, innerVersion = 0;

  if (chunk.Size() == 0) return {startPos, false};
  if (!TagAt(chunk, p, kStateRiffTag)) return {startPos, false};
  if (!U32At(chunk, p + 4, outerSize) || !U32At(chunk, p + 8, outerVersion)) return {-1, false};
  if (outerVersion != kStateBlockVersion) return {startPos + 12, false};
  if (!TagAt(chunk, p + 12, kStateOuterTag)) return {startPos + 12, false};
  if (!TagAt(chunk, p + 16, kStateInnerTag)) return {startPos + 16, false};
  if (!U32At(chunk, p + 20, innerSize) || !U32At(chunk, p + 24, innerVersion)) return {-1, false};
  if (innerSize == 0 || innerVersion != kStateBlockVersion) return {startPos + 28, false};

  // The position after the block follows the outer size even past the end of the chunk; one
  // that an int cannot hold is no position at all.
  const int64_t next = p + 8 + outerSize + (outerSize & 1);
  if (next > std::numeric_limits<int>::max()) return {-1, false};

  const int textEnd = UnSerializeXMLString2Params(*this, chunk, startPos + 28, presetParamsOnly,
                                                  mPresetLibrary.mPresetParams);
  return {static_cast<int>(next), textEnd > 0};
}
