#include "platform/os/NumberFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace os
{
std::string FormatFixed(double value, int decimals)
{
  // The largest double in fixed notation with 50 decimals fits.
  char buf[400];
  const auto res = std::to_chars(buf, buf + sizeof(buf), value, std::chars_format::fixed, std::clamp(decimals, 0, 50));
  if (res.ec != std::errc()) return {};
  return std::string(buf, res.ptr);
}

bool ParseNumber(std::string_view text, double& out)
{
  std::string_view digits = text;
  // from_chars takes a minus only; a second sign is no number.
  if (!digits.empty() && digits.front() == '+')
  {
    digits.remove_prefix(1);
    if (!digits.empty() && digits.front() == '-') return false;
  }
  const char* end = digits.data() + digits.size();
  double value = 0.0;
  const auto res = std::from_chars(digits.data(), end, value, std::chars_format::general);
  if (res.ec != std::errc() || res.ptr != end || !std::isfinite(value)) return false;
  out = value;
  return true;
}
} // namespace os
