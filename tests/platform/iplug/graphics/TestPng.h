#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Encodes 8-bit RGBA pixels (row-major, 0xAARRGGBB per pixel) as a PNG file image, uncompressed:
// test resources are made in the tests, without any image library.
std::string EncodePng(int width, int height, const std::vector<uint32_t>& argb);
