/*
 * Converts between UTF-8, Windows-1252 and code points with one strict decoder and one encoder.
 * Each converter that decodes replaces a rejected byte and moves on by one byte, so the bytes
 * after it are tried as starts of their own. Windows-1252 equals Latin-1 except 0x80..0x9F, which
 * go through the table both ways.
 */
#include "platform/os/TextCodec.h"

#include <array>
#include <cstdint>

namespace os
{
namespace
{
// Code points of Windows-1252 bytes 0x80..0x9F; 0 marks the five unassigned bytes.
constexpr std::array<uint16_t, 32> kCp1252High = {
  0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
  0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};

// Decodes one UTF-8 sequence at s[i]; returns its length, or 0 when it is invalid.
size_t DecodeUtf8(std::string_view s, size_t i, uint32_t& cp)
{
  const auto b0 = static_cast<unsigned char>(s[i]);
  size_t len;
  uint32_t min;
  if (b0 < 0x80) { cp = b0; return 1; }
  else if ((b0 & 0xE0) == 0xC0) { len = 2; cp = b0 & 0x1F; min = 0x80; }
  else if ((b0 & 0xF0) == 0xE0) { len = 3; cp = b0 & 0x0F; min = 0x800; }
  else if ((b0 & 0xF8) == 0xF0) { len = 4; cp = b0 & 0x07; min = 0x10000; }
  else return 0;
  // A sequence that runs past the end of s is invalid, so a character cut off at the end is
  // rejected.
  if (i + len > s.size()) return 0;
  for (size_t k = 1; k < len; ++k)
  {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b & 0x3F);
  }
  // Rejects overlong forms (C0 80 gives cp 0, below min 0x80), values past U+10FFFF and
  // surrogates.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

// Callers pass only scalar values up to U+10FFFF, so the four-byte branch needs no bound.
void EncodeUtf8(uint32_t cp, std::string& out)
{
  if (cp < 0x80) out += static_cast<char>(cp);
  else if (cp < 0x800)
  {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
  else if (cp < 0x10000)
  {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
  else
  {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

char CodePointToCp1252(uint32_t cp)
{
  // ASCII and 0xA0..0xFF keep their value; otherwise the table index gives the byte, so U+20AC at
  // index 0 becomes 0x80.
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
  for (size_t k = 0; k < kCp1252High.size(); ++k)
    if (kCp1252High[k] != 0 && kCp1252High[k] == cp) return static_cast<char>(0x80 + k);
  return '?';
}
} // namespace

std::string Utf8ToAnsi(std::string_view utf8)
{
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();)
  {
    uint32_t cp = 0;
    const size_t len = DecodeUtf8(utf8, i, cp);
    // A rejected lead byte gives one '?' and the next byte is tried afresh.
    if (len == 0) { out += '?'; ++i; continue; }
    out += CodePointToCp1252(cp);
    i += len;
  }
  return out;
}

std::string AnsiToUtf8(std::string_view ansi)
{
  std::string out;
  out.reserve(ansi.size() * 2);
  for (char c : ansi)
  {
    const auto b = static_cast<unsigned char>(c);
    uint32_t cp = b;
    // The five unassigned bytes in 0x80..0x9F become '?'.
    if (b >= 0x80 && b < 0xA0) cp = kCp1252High[b - 0x80] ? kCp1252High[b - 0x80] : '?';
    EncodeUtf8(cp, out);
  }
  return out;
}

size_t Utf8PrefixLength(std::string_view s, size_t maxBytes)
{
  if (s.size() <= maxBytes) return s.size();
  // s is longer than maxBytes here, so s[n] exists: it is the first byte left out. For s =
  // "a\xC3\xA9" and maxBytes 2, s[2] is a continuation byte, so n drops to 1.
  size_t n = maxBytes;
  // Step back over continuation bytes so the cut never splits a character.
  while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
  return n;
}

size_t Utf8SuffixLength(std::string_view s, size_t maxBytes)
{
  if (s.size() <= maxBytes) return s.size();
  // For s = "\xC3\xA9b" and maxBytes 2, start 1 is a continuation byte, so start becomes 2 and the
  // length is 1.
  size_t start = s.size() - maxBytes;
  // Step forward over continuation bytes so the cut never splits a character.
  while (start < s.size() && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80) ++start;
  return s.size() - start;
}

std::string SanitizeUtf8(std::string_view s)
{
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();)
  {
    uint32_t cp = 0;
    const size_t len = DecodeUtf8(s, i, cp);
    if (len == 0) { EncodeUtf8(0xFFFD, out); ++i; continue; }
    out.append(s.substr(i, len));
    i += len;
  }
  return out;
}

std::u32string Utf8ToCodepoints(std::string_view s)
{
  std::u32string out;
  for (size_t i = 0; i < s.size();)
  {
    uint32_t cp = 0;
    const size_t len = DecodeUtf8(s, i, cp);
    // A rejected byte gives U+FFFD and advances one byte, as in SanitizeUtf8.
    out += len == 0 ? U'\xFFFD' : static_cast<char32_t>(cp);
    i += len == 0 ? 1 : len;
  }
  return out;
}

std::string CodepointsToUtf8(std::u32string_view codepoints)
{
  std::string out;
  for (char32_t c : codepoints)
  {
    const bool valid = c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
    EncodeUtf8(valid ? static_cast<uint32_t>(c) : 0xFFFDu, out);
  }
  return out;
}
} // namespace os
