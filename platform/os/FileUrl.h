#pragma once
#include <string>

namespace os
{
// "file://" + path with every byte outside A-Z a-z 0-9 - . _ ~ / written as upper-case %XX.
// "" when path is not absolute. Any thread.
std::string FileUrlFromPath(const std::string& absolutePath);
} // namespace os
