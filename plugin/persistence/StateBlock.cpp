/*
 * Writes one state block at the end of a chunk in the layout StateBlock.h describes. The two size
 * fields are first written as zero placeholders, then the caller's appendText writes the text, and
 * each size is overwritten once the bytes after it are known. The inner size is fixed and padded
 * before the outer size is measured, so the outer size includes the inner pad byte.
 */
#include "plugin/persistence/StateBlock.h"

namespace
{
void PutTag(iplug::IByteChunk& chunk, const char (&tag)[4]) { chunk.PutBytes(tag, 4); }

void PutPadIfOdd(iplug::IByteChunk& chunk, uint32_t size)
{
  if (size & 1)
  {
    const uint8_t zero = 0;
    chunk.Put(&zero);
  }
}
} // namespace

bool AppendStateBlock(iplug::IByteChunk& chunk, const std::function<bool(iplug::IByteChunk&)>& appendText)
{
  const int start = chunk.Size();
  const uint32_t placeholder = 0;
  PutTag(chunk, kStateRiffTag);
  chunk.Put(&placeholder);
  chunk.Put(&kStateBlockVersion);
  PutTag(chunk, kStateOuterTag);
  PutTag(chunk, kStateInnerTag);
  chunk.Put(&placeholder);
  chunk.Put(&kStateBlockVersion);

  const bool ok = appendText(chunk);

  // Counts from offset 24 (the inner version) to the current end. For a 5-byte text this is 4 + 4
  // + 5 = 13, which is odd, so one pad byte follows.
  const auto innerSize = static_cast<uint32_t>(chunk.Size() - (start + 24));
  chunk.Overwrite(&innerSize, start + 20);
  PutPadIfOdd(chunk, innerSize);
  // Measured after the inner pad. For the 5-byte text the block ends at 38, giving 38 - 8 = 30.
  const auto outerSize = static_cast<uint32_t>(chunk.Size() - (start + 8));
  chunk.Overwrite(&outerSize, start + 4);
  PutPadIfOdd(chunk, outerSize);
  return ok;
}
