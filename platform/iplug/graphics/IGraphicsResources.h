#pragma once

#include <cstddef>
#include <string_view>

namespace iplug::igraphics
{
// One resource embedded in the library: an upper-case name ("BG_DEFAULT@2X.PNG",
// "ROBOTO-REGULAR.TTF") and its bytes. Nothing is read from disk at run time.
struct EmbeddedResource
{
  const char* name;
  const unsigned char* data;
  std::size_t size;
};

// The library's resources, handed to the graphics object in place of a module handle. The bytes
// live as long as the process: decoded bitmaps and font faces are kept per resource for good.
struct ResourceTable
{
  const EmbeddedResource* entries = nullptr;
  std::size_t count = 0;

  // Exact, case-sensitive name match; null when the table has no such resource.
  const EmbeddedResource* Find(std::string_view name) const
  {
    for (std::size_t i = 0; i < count; ++i)
      if (name == entries[i].name) return &entries[i];
    return nullptr;
  }
};
} // namespace iplug::igraphics
