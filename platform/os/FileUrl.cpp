/*
 * Builds a file URL from an absolute path by copying each byte that KeptAsIs accepts unchanged and
 * writing every other byte as upper-case percent-hex.
 */
#include "platform/os/FileUrl.h"

namespace os
{
namespace
{
bool KeptAsIs(unsigned char c)
{
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~' || c == '/';
}
} // namespace

std::string FileUrlFromPath(const std::string& absolutePath)
{
  if (absolutePath.empty() || absolutePath.front() != '/') return {};
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string url = "file://";
  url.reserve(url.size() + absolutePath.size() * 3);
  for (const char ch : absolutePath)
  {
    // Unsigned, so a byte of 0x80 or above gives a high nibble of 8 to 15, never a negative index.
    const auto c = static_cast<unsigned char>(ch);
    if (KeptAsIs(c))
    {
      url += ch;
      continue;
    }
    url += '%';
    // A space (0x20) becomes "%20": 0x20 >> 4 is 2 and 0x20 & 0xF is 0.
    url += kHex[c >> 4];
    url += kHex[c & 0xF];
  }
  return url;
}
} // namespace os
