/*
 * Shortens text in the middle around a " ... " separator, asking the UTF-8 helpers for cut lengths
 * that fall on character boundaries.
 */
#include "editor/EllipsizeMiddle.h"

#include "platform/os/TextCodec.h"

std::string EllipsizeMiddle(std::string_view text, int limit)
{
  std::string valid = os::SanitizeUtf8(text);
  // A limit above 6 keeps both requested lengths positive; at 4 the tail length would be -1.
  if (limit <= 6 || valid.size() < static_cast<size_t>(limit)) return valid;
  const int half = limit / 2;
  // For limit 20, half is 10, so it asks for 8 head bytes and 7 tail bytes around the 5-byte
  // separator.
  const size_t head = os::Utf8PrefixLength(valid, static_cast<size_t>(half - 2));
  const size_t tail = os::Utf8SuffixLength(valid, static_cast<size_t>(limit - half - 3));
  return valid.substr(0, head) + " ... " + valid.substr(valid.size() - tail);
}
