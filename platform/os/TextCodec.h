#pragma once
#include <string>
#include <string_view>

namespace os
{
// The "ANSI code page" on this platform is Windows-1252. Characters it cannot hold become '?';
// invalid UTF-8 sequences become '?' too.
std::string Utf8ToAnsi(std::string_view utf8);
std::string AnsiToUtf8(std::string_view ansi);

// Length of the longest prefix of s, at most maxBytes long, that ends on a UTF-8 character boundary.
size_t Utf8PrefixLength(std::string_view s, size_t maxBytes);
// Length of the longest suffix of s, at most maxBytes long, that starts on a character boundary.
size_t Utf8SuffixLength(std::string_view s, size_t maxBytes);
// Replaces every invalid UTF-8 sequence with U+FFFD.
std::string SanitizeUtf8(std::string_view s);
// Code points of UTF-8 text (invalid sequences become U+FFFD), and back; invalid code points
// (surrogates, beyond U+10FFFF) become U+FFFD.
std::u32string Utf8ToCodepoints(std::string_view s);
std::string CodepointsToUtf8(std::u32string_view codepoints);
} // namespace os
