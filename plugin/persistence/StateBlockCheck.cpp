/*
 * Checks the framing of one state block without reading or applying its text. It reads each fixed
 * field at its offset from p and requires the tags, versions and a non-negative text length. It
 * then requires both sizes to match the values AppendStateBlock would write for that length, and
 * the whole block to lie inside the chunk.
 */
#include "plugin/persistence/StateBlockCheck.h"

#include <cstdint>
#include <cstring>

namespace
{
// The tag is a string literal, so its array has a fifth terminating byte; only the first four are
// compared.
bool TagAt(const iplug::IByteChunk& chunk, int pos, const char (&tag)[5])
{
  char bytes[4];
  return chunk.GetBytes(bytes, 4, pos) >= 0 && std::memcmp(bytes, tag, 4) == 0;
}

template <class T>
bool ValueAt(const iplug::IByteChunk& chunk, int pos, T& value)
{
  return chunk.Get(&value, pos) >= 0;
}
} // namespace

int CheckStateBlock(const iplug::IByteChunk& chunk, int p)
{
  // A negative position can come from a failed earlier read by the caller; it is refused here,
  // before any read.
  if (p < 0) return -1;
  uint32_t outerSize = 0, outerVersion = 0, innerSize = 0, innerVersion = 0;
  int32_t textLen = 0;
  if (!TagAt(chunk, p, "RIFF") || !ValueAt(chunk, p + 4, outerSize) || !ValueAt(chunk, p + 8, outerVersion) ||
      outerVersion != 1 || !TagAt(chunk, p + 12, "KNCM") || !TagAt(chunk, p + 16, "KNCS") ||
      !ValueAt(chunk, p + 20, innerSize) || !ValueAt(chunk, p + 24, innerVersion) || innerVersion != 1 ||
      !ValueAt(chunk, p + 28, textLen) || textLen < 0)
    return -1;
  const int64_t n = textLen;
  const int64_t pad = n % 2;
  // For N = 5 the inner size must be 13 and the outer size 24 + 5 + 1 = 30; any other pair is
  // refused.
  if (static_cast<int64_t>(innerSize) != n + 8 || static_cast<int64_t>(outerSize) != 24 + n + pad) return -1;
  // Computed in 64 bits so that p plus a large outer size cannot overflow int. For p = 0 and N = 5
  // the end is 38.
  const int64_t end = static_cast<int64_t>(p) + 8 + outerSize;
  return end <= chunk.Size() ? static_cast<int>(end) : -1;
}
