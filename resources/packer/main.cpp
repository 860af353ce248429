// Packs the generator's PNG bitmaps into the form the editor draws from (premultiplied pixels in
// deflated bands), under the same names, with the same manifest.
// Usage: omb_bitmap_pack PNG_DIR OUT_DIR
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/iplug/graphics/packed/PackedBitmap.h"
#include "resources/imaging/PngImage.h"

namespace
{
void WriteFile(const std::string& path, const std::string& bytes)
{
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // The stream truncates any existing file. A failed open or write leaves it bad, which the flush
  // result reports.
  if (!file.flush()) throw std::runtime_error("cannot write " + path);
}

// The pixels as the editor's PNG decoder gives them.
std::string Pack(const std::string& png)
{
  std::ifstream file(png, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  omb_imaging::Image image;
  // A failed open sets failbit without eofbit and throws here, while reading to the end is
  // accepted.
  if (!file.good() && !file.eof()) throw std::runtime_error("cannot read " + png);
  if (!omb_imaging::DecodePng(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), image))
    throw std::runtime_error(png + ": no PNG");
  // The decoded premultiplied pixels go to PackBitmap unchanged, and an empty result counts as
  // failure.
  std::string packed = iplug::igraphics::PackBitmap(image.width, image.height, image.pixels.data());
  if (packed.empty()) throw std::runtime_error(png + ": cannot pack");
  return packed;
}
} // namespace

int main(int argc, char** argv)
{
  if (argc != 3)
  {
    std::fprintf(stderr, "usage: %s PNG_DIR OUT_DIR\n", argv[0]);
    // A usage error exits with 2; any thrown failure exits with 1.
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
      // Blank lines are skipped, so the output manifest holds only the names that were packed, in
      // input order.
      if (name.empty()) continue;
      WriteFile(out + "/" + name, Pack(in + "/" + name));
      names += name + "\n";
    }
    // bad() separates a real read error from the ordinary end of file, which leaves only eof and
    // fail set.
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
