#pragma once

#include <string>
#include <string_view>

namespace os
{
std::string FormatFixed(double value, int decimals); // locale-independent "%.Nf"
bool ParseNumber(std::string_view text, double& out); // locale-independent, whole text, finite only
} // namespace os
