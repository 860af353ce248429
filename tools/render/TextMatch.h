#pragma once

#include <string>

namespace render
{
// ASCII lower case, for names and choices typed in any case.
std::string LowerCase(std::string text);
bool EqualsIgnoringCase(const std::string& a, const std::string& b);
} // namespace render
