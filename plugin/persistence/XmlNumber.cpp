#include "plugin/persistence/XmlNumber.h"

#include <charconv>
#include <cmath>
#include <cstring>

std::string FormatXmlDouble(double value)
{
  // Fixed notation of the largest double fits with room to spare.
  char buf[400];
  const auto res = std::to_chars(buf, buf + sizeof(buf), value, std::chars_format::fixed, 6);
  if (res.ec != std::errc()) return "0.000000";
  return std::string(buf, res.ptr);
}

bool ParseXmlDouble(const char* text, double& value)
{
  if (!text) return false;
  const char* p = text;
  const char* end = text + std::strlen(text);
  // The C locale's white space, as scanf skips it.
  while (p < end && (*p == ' ' || (*p >= '\t' && *p <= '\r'))) ++p;
  bool negative = false;
  if (p < end && (*p == '+' || *p == '-'))
  {
    negative = *p == '-';
    ++p;
  }
  // from_chars takes a minus itself; a second sign is no number.
  if (p < end && (*p == '+' || *p == '-')) return false;
  double v = 0.0;
  std::from_chars_result res{};
  if (end - p > 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X'))
  {
    res = std::from_chars(p + 2, end, v, std::chars_format::hex);
    // "0x" without hexadecimal digits is the number 0 followed by other text.
    if (res.ec == std::errc::invalid_argument) res = std::from_chars(p, end, v, std::chars_format::general);
  }
  else
  {
    res = std::from_chars(p, end, v, std::chars_format::general);
  }
  if (res.ec != std::errc() || !std::isfinite(v)) return false;
  value = negative ? -v : v;
  return true;
}
