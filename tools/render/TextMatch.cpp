/*
 * Lowers a string byte by byte and compares two strings after lowering both.
 */
#include "tools/render/TextMatch.h"

#include <algorithm>
#include <cctype>

namespace render
{
std::string LowerCase(std::string text)
{
  // Each byte goes to std::tolower as unsigned char, which it requires for bytes above 127.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

bool EqualsIgnoringCase(const std::string& a, const std::string& b) { return LowerCase(a) == LowerCase(b); }
} // namespace render
