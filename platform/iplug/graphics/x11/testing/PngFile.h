#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace iplug::igraphics::x11::testing
{
// Opaque 0xAARRGGBB pixels, row after row, to and from PNG files. Any thread.
bool WritePng(const std::string& path, const std::vector<uint32_t>& pixels, int width, int height);
bool ReadPng(const std::string& path, std::vector<uint32_t>& pixels, int& width, int& height);
} // namespace iplug::igraphics::x11::testing
