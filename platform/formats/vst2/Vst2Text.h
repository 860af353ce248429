#pragma once

#include <algorithm>
#include <cstring>
#include <string_view>

namespace iplug
{
// Copies text into a host buffer of the given size, cut to fit and always terminated.
inline void CopyText(void* dst, size_t dstBytes, std::string_view text)
{
  if (!dst || dstBytes == 0) return;
  const size_t n = std::min(text.size(), dstBytes - 1);
  std::memcpy(dst, text.data(), n);
  static_cast<char*>(dst)[n] = '\0';
}

// A host's zero-terminated text, read no further than maxBytes.
inline std::string_view ReadHostText(const void* src, size_t maxBytes)
{
  if (!src) return {};
  const char* s = static_cast<const char*>(src);
  return std::string_view(s, strnlen(s, maxBytes));
}
} // namespace iplug
