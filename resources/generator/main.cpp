// Draws the editor's bitmaps into a folder, with a manifest listing them in order.
// Usage: omb_resource_gen OUT_DIR LABEL_FONT TITLE_FONT SCALE_FONT
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "resources/generator/Catalog.h"
#include "resources/generator/Strip.h"

int main(int argc, char** argv)
{
  // Exactly four arguments are needed. A usage error exits with 2, kept apart from the 1 used for
  // failures below.
  if (argc != 5)
  {
    std::fprintf(stderr, "usage: %s OUT_DIR LABEL_FONT TITLE_FONT SCALE_FONT\n", argv[0]);
    return 2;
  }
  try
  {
    const std::string out = argv[1];
    std::filesystem::create_directories(out);
    const omb_gen::Fonts fonts = omb_gen::LoadFonts(argv[2], argv[3], argv[4]);
    // The manifest lists resources in the order of Bitmaps() and is written only after every strip
    // has succeeded, so a run that throws partway never rewrites manifest.txt.
    std::string manifest;
    for (const omb_gen::Bitmap& bitmap : omb_gen::Bitmaps())
    {
      omb_gen::WriteStrip(bitmap, fonts, out + "/" + bitmap.resource);
      manifest += std::string(bitmap.resource) + "\n";
    }
    std::ofstream file(out + "/manifest.txt", std::ios::binary | std::ios::trunc);
    file << manifest;
    // A failed open or write leaves the stream bad, so the flush result catches both.
    if (!file.flush()) throw std::runtime_error("cannot write " + out + "/manifest.txt");
  }
  catch (const std::exception& e)
  {
    std::fprintf(stderr, "omb_resource_gen: %s\n", e.what());
    return 1;
  }
  return 0;
}
