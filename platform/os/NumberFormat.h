#pragma once
#include <string>
#include <string_view>

// Numbers in the editor's texts, with a full stop whatever locale the host set. Any thread.
namespace os
{
// As "%.Nf" prints in the C locale; decimals is held in 0..50.
std::string FormatFixed(double value, int decimals);

// Reads the whole text as one decimal number (optional sign, digits, full stop, exponent).
// False, with out unchanged, for anything else: white space, other text after the number, or a
// value that is not finite or out of range.
bool ParseNumber(std::string_view text, double& out);
} // namespace os
