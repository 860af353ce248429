#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace omb_imaging
{
// A decoded image: premultiplied ARGB, one 32-bit word a pixel, rows top to bottom.
struct Image
{
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;

  std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// Decodes PNG bytes; false when they are no PNG cairo can read.
bool DecodePng(const unsigned char* data, std::size_t size, Image& out);

// One bitmap for a contact sheet: its name, the decoded strip and its frame count.
struct SheetEntry
{
  std::string name;
  const Image* strip;
  int frames;
};

// Writes every frame of every entry at half the stored size (editor pixels), each bitmap under
// its name (lettered in the given TrueType font), on a grey checkerboard that shows transparency.
// False when the font or the file cannot be used.
bool WriteContactSheet(const std::vector<SheetEntry>& entries, const unsigned char* font, std::size_t fontSize,
                       const std::string& file);
} // namespace omb_imaging
