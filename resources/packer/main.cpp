// Packs the generator's PNG bitmaps into the form the editor draws from (premultiplied pixels in
// deflated bands), under the same names, with the same manifest.
// Usage: omb_bitmap_pack PNG_DIR OUT_DIR
#include <cairo.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/iplug/graphics/packed/PackedBitmap.h"

namespace
{
void WriteFile(const std::string& path, const std::string& bytes)
{
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!file.flush()) throw std::runtime_error("cannot write " + path);
}

// The pixels exactly as the editor's PNG decoder gives them.
std::string Pack(const std::string& png)
{
  cairo_surface_t* s = cairo_image_surface_create_from_png(png.c_str());
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS)
  {
    const std::string why = cairo_status_to_string(cairo_surface_status(s));
    cairo_surface_destroy(s);
    throw std::runtime_error(png + ": " + why);
  }
  cairo_surface_flush(s);
  const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  const int stride = cairo_image_surface_get_stride(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    std::memcpy(&pixels[static_cast<std::size_t>(y) * w], data + static_cast<std::size_t>(y) * stride,
                static_cast<std::size_t>(w) * 4);
  cairo_surface_destroy(s);
  std::string packed = iplug::igraphics::PackBitmap(w, h, pixels.data());
  if (packed.empty()) throw std::runtime_error(png + ": cannot pack");
  return packed;
}
} // namespace

int main(int argc, char** argv)
{
  if (argc != 3)
  {
    std::fprintf(stderr, "usage: %s PNG_DIR OUT_DIR\n", argv[0]);
    return 2;
  }
  try
  {
    const std::string in = argv[1], out = argv[2];
    std::filesystem::create_directories(out);
    std::ifstream manifest(in + "/manifest.txt");
    if (!manifest) throw std::runtime_error("cannot read " + in + "/manifest.txt");
    std::string names, name;
    while (std::getline(manifest, name))
    {
      if (name.empty()) continue;
      WriteFile(out + "/" + name, Pack(in + "/" + name));
      names += name + "\n";
    }
    if (manifest.bad()) throw std::runtime_error("cannot read " + in + "/manifest.txt");
    WriteFile(out + "/manifest.txt", names);
  }
  catch (const std::exception& e)
  {
    std::fprintf(stderr, "omb_bitmap_pack: %s\n", e.what());
    return 1;
  }
  return 0;
}
