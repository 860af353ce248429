/*
 * Checks the embedded resource library against what the editor asks for. The table must hold each
 * bitmap once, under its upper-cased double-resolution name, and each font under its own name, and
 * nothing else. Bitmaps are stored packed in bands: Decode unpacks them into a pixel Image, and
 * Frame cuts one frame out of the vertically stacked strip for the size, frame, opacity and
 * generator checks. Fonts are compared byte for byte with their source files, and their table
 * directory is read. A contact sheet of every frame is written only when OMB_RENDER_DIR is set.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "platform/iplug/graphics/packed/PackedBitmap.h"
#include "resources/EmbeddedResources.h"
#include "resources/imaging/PngImage.h"

namespace
{
using iplug::igraphics::EmbeddedResource;
using omb_imaging::Image;

struct BitmapCase
{
  // The name the editor asks for; StoredName gives the key the library holds it under.
  const char* askedFor;
  // The number of equal-height frames stacked top to bottom in the strip.
  int frames;
  int width, height; // one frame, editor pixels
};

// Every bitmap the editor asks for, with its frame count and frame size.
constexpr BitmapCase kBitmaps[] = {
  {"BG_default.png", 1, 468, 450},
  {"button_previous.png", 2, 23, 23},
  {"button_next.png", 2, 23, 23},
  {"pluginmenu.png", 2, 23, 23},
  {"iconupdateavailable.png", 2, 12, 24},
  {"button_2xOS.png", 2, 52, 32},
  {"button_2xOS1.png", 2, 52, 32},
  {"button_bypass.png", 2, 52, 32},
  {"button_mon_stereomono.png", 2, 33, 21},
  {"button_mon_mode.png", 2, 19, 44},
  {"button_onoff.png", 2, 19, 21},
  {"knob_small_white.png", 101, 42, 42},
  {"lamp_clip.png", 2, 20, 20},
  {"knob_small_red.png", 101, 30, 30},
  {"knob_small_blue.png", 101, 30, 30},
  {"button_link.png", 2, 17, 15},
  {"button_meter.png", 2, 22, 46},
  {"knob_mini_black.png", 101, 24, 24},
  {"VUbase.png", 1, 199, 130},
  {"VU_off.png", 1, 199, 130},
  {"VUglass.png", 1, 199, 130},
  {"lamp_vu.png", 2, 18, 18},
  {"VUneedle1.png", 51, 199, 130},
  {"VUneedle.png", 51, 199, 130},
  {"drop_chmode.png", 5, 67, 22},
  {"drop_sat_tube.png", 4, 50, 24},
  {"knob_sat_stage.png", 5, 54, 54},
  {"knob_med_black.png", 51, 54, 54},
  {"knob_med_blue.png", 51, 54, 54},
  {"knob_med_red.png", 51, 54, 54},
  {"button_resize.png", 2, 16, 16},
};

struct FontCase
{
  const char* resource;
  // The path of the shipped font file, supplied by the build through a macro.
  const char* sourceFile;
};

constexpr FontCase kFonts[] = {
  {"ROBOTO-REGULAR.TTF", OMB_FONT_FILE_ROBOTO_REGULAR},
  {"VERDANA.TTF", OMB_FONT_FILE_VERDANA},
  {"VERDANAB.TTF", OMB_FONT_FILE_VERDANAB},
};

// "BG_default.png" -> "BG_DEFAULT@2X.PNG": the stored double-resolution bitmap.
std::string StoredName(const std::string& askedFor)
{
  std::string upper;
  // Each char is cast to unsigned char first, because std::toupper on a negative char is
  // undefined.
  for (char c : askedFor) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // rfind keeps only the last extension. Every name in kBitmaps has a dot; a name without one
  // would make substr(npos) throw std::out_of_range.
  const auto dot = upper.rfind('.');
  return upper.substr(0, dot) + "@2X" + upper.substr(dot);
}

const EmbeddedResource* Find(const std::string& name) { return ombrelnogpu::EmbeddedResources().Find(name); }

std::vector<unsigned char> ReadFile(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  // Reads the whole file as bytes; a file that cannot be opened gives an empty vector.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool SameBytes(const EmbeddedResource& r, const std::vector<unsigned char>& bytes)
{
  // Sizes are compared first, so memcmp never reads past the shorter buffer.
  return r.size == bytes.size() && std::memcmp(r.data, bytes.data(), r.size) == 0;
}

// The library holds the generator's bitmaps packed; this unpacks every band.
Image Decode(const EmbeddedResource& r)
{
  Image image;
  iplug::igraphics::PackedBitmap p;
  EXPECT_TRUE(iplug::igraphics::PackedBitmap::Parse(r.data, r.size, p)) << r.name;
  // When parsing fails, the Image is returned default-constructed and nothing is unpacked.
  if (p.data == nullptr) return image;
  image.width = p.width;
  image.height = p.height;
  image.pixels.resize(static_cast<std::size_t>(p.width) * p.height);
  // One 32-bit pixel is four bytes, so a row is width * 4 bytes.
  const std::size_t stride = static_cast<std::size_t>(p.width) * 4;
  // Band b starts at row BandBegin(b), so its destination is that row times width pixels into the
  // buffer.
  for (int b = 0; b < p.bandCount; ++b)
    EXPECT_TRUE(p.UnpackBand(b, reinterpret_cast<unsigned char*>(&image.pixels[static_cast<std::size_t>(p.BandBegin(b)) * p.width]), stride))
      << r.name << " band " << b;
  return image;
}

Image DecodePngFile(const std::string& path)
{
  const auto bytes = ReadFile(path);
  Image image;
  EXPECT_TRUE(omb_imaging::DecodePng(bytes.data(), bytes.size(), image)) << path;
  return image;
}

std::vector<std::uint32_t> Frame(const Image& strip, int frame, int frames)
{
  // The frames share the height evenly. VUneedle.png decodes to 398 x 13260 for 51 frames, so h is
  // 260 and frame 2 starts at row 520.
  const int h = strip.height / frames;
  const auto begin = strip.pixels.begin() + static_cast<std::ptrdiff_t>(frame) * h * strip.width;
  return {begin, begin + static_cast<std::ptrdiff_t>(h) * strip.width};
}

bool Drawn(const std::vector<std::uint32_t>& pixels)
{
  // The top byte is alpha, which the background test expects to be 0xff. A frame counts as drawn
  // when any pixel has nonzero alpha.
  for (std::uint32_t p : pixels)
    if ((p >> 24) != 0) return true;
  return false;
}
} // namespace

TEST(EmbeddedResources, HoldExactlyTheBitmapsAndFonts)
{
  std::set<std::string> expected;
  for (const BitmapCase& c : kBitmaps) expected.insert(StoredName(c.askedFor));
  for (const FontCase& f : kFonts) expected.insert(f.resource);
  std::set<std::string> names;
  const auto& table = ombrelnogpu::EmbeddedResources();
  for (std::size_t i = 0; i < table.count; ++i)
  {
    // insert reports false for a name already seen, which catches duplicate entries. Comparing the
    // sets afterwards catches extra and missing ones.
    EXPECT_TRUE(names.insert(table.entries[i].name).second) << "twice: " << table.entries[i].name;
    EXPECT_GT(table.entries[i].size, 0u) << table.entries[i].name;
  }
  EXPECT_EQ(names, expected);
}

// Stored at twice the editor size with the frames stacked; every frame draws something and
// differs from the one before it (a lit button, a turned knob, a moved needle).
TEST(EmbeddedBitmaps, DecodeToTheirSizeAndFrames)
{
  for (const BitmapCase& c : kBitmaps)
  {
    SCOPED_TRACE(c.askedFor);
    const EmbeddedResource* r = Find(StoredName(c.askedFor));
    ASSERT_NE(r, nullptr);
    const Image image = Decode(*r);
    EXPECT_EQ(image.width, 2 * c.width);
    // This is an ASSERT because Frame divides the height by the frame count. For
    // knob_small_white.png the height must be 2 * 42 * 101 = 8484 rows.
    ASSERT_EQ(image.height, 2 * c.height * c.frames);
    std::vector<std::uint32_t> previous;
    for (int f = 0; f < c.frames; ++f)
    {
      auto frame = Frame(image, f, c.frames);
      EXPECT_TRUE(Drawn(frame)) << "frame " << f + 1 << " is empty";
      if (f > 0)
      {
        // Each frame from the second on is compared only with the frame just before it.
        EXPECT_NE(frame, previous) << "frame " << f + 1 << " repeats frame " << f;
      }
      previous = std::move(frame);
    }
  }
}

TEST(EmbeddedBitmaps, BackgroundIsOpaque)
{
  const Image bg = Decode(*Find("BG_DEFAULT@2X.PNG"));
  // ASSERT stops at the first translucent pixel instead of reporting every one.
  for (std::uint32_t p : bg.pixels) ASSERT_EQ(p >> 24, 0xffu);
}

// The fonts are the Debian files, byte for byte, and carry a TrueType header with the tables a
// renderer needs.
TEST(EmbeddedFonts, AreTheTrueTypeFilesShipped)
{
  for (const FontCase& f : kFonts)
  {
    SCOPED_TRACE(f.resource);
    const EmbeddedResource* r = Find(f.resource);
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(SameBytes(*r, ReadFile(f.sourceFile)));
    ASSERT_GE(r->size, 12u);
    const unsigned char* d = r->data;
    // The first four bytes, read big-endian, must be the TrueType version number 0x00010000.
    EXPECT_EQ((d[0] << 24) | (d[1] << 16) | (d[2] << 8) | d[3], 0x00010000);
    // Bytes 4 and 5 hold the table count, big-endian.
    const int tables = (d[4] << 8) | d[5];
    ASSERT_GT(tables, 0);
    // The directory is a 12-byte header plus one 16-byte record per table. Each record starts with
    // its 4-character tag, which the loop below reads.
    ASSERT_GE(r->size, 12u + 16u * tables);
    std::set<std::string> tags;
    for (int i = 0; i < tables; ++i) tags.emplace(reinterpret_cast<const char*>(d + 12 + 16 * i), 4);
    for (const char* tag : {"cmap", "glyf", "head", "hhea", "hmtx", "loca", "maxp", "name"})
      EXPECT_TRUE(tags.count(tag)) << "no table " << tag;
  }
}

// The generator run again by the test fixture writes the same bytes as the run that was embedded,
// and what was embedded holds exactly the pixels of those PNGs: the editor draws what the
// generator drew.
TEST(ResourceGenerator, SecondRunGivesTheSameBytesAndTheLibraryTheirPixels)
{
  for (const BitmapCase& c : kBitmaps)
  {
    const std::string name = StoredName(c.askedFor);
    SCOPED_TRACE(name);
    const std::string png = std::string(OMB_RESOURCE_BITMAPS_DIR) + "/" + name;
    // OMB_RESOURCE_RERUN_DIR holds the fixture's second generator run, and both PNGs must match
    // byte for byte.
    EXPECT_TRUE(ReadFile(png) == ReadFile(std::string(OMB_RESOURCE_RERUN_DIR) + "/" + name));
    const EmbeddedResource* r = Find(name);
    ASSERT_NE(r, nullptr);
    // Both sides are decoded before comparing, so the test compares pixels, not the PNG and packed
    // encodings.
    const Image drawn = DecodePngFile(png), embedded = Decode(*r);
    EXPECT_EQ(embedded.width, drawn.width);
    EXPECT_EQ(embedded.height, drawn.height);
    EXPECT_TRUE(embedded.pixels == drawn.pixels);
  }
}

// For people: every frame of every bitmap on one sheet.
TEST(EmbeddedBitmaps, ContactSheet)
{
  const char* root = std::getenv("OMB_RENDER_DIR");
  if (root == nullptr) GTEST_SKIP() << "OMB_RENDER_DIR is not set";
  const std::filesystem::path dir = std::filesystem::path(root) / "resources";
  std::filesystem::create_directories(dir);
  std::vector<Image> strips;
  // The vector is reserved up front because entries keep &strips.back(); a reallocation would
  // leave those pointers dangling.
  strips.reserve(std::size(kBitmaps));
  std::vector<omb_imaging::SheetEntry> entries;
  for (const BitmapCase& c : kBitmaps)
  {
    strips.push_back(Decode(*Find(StoredName(c.askedFor))));
    entries.push_back({c.askedFor, &strips.back(), c.frames});
  }
  const std::string file = (dir / "contact-sheet.png").string();
  const EmbeddedResource* font = Find("ROBOTO-REGULAR.TTF");
  ASSERT_NE(font, nullptr);
  // The sheet is drawn with the bytes of the embedded Roboto font.
  ASSERT_TRUE(omb_imaging::WriteContactSheet(entries, font->data, font->size, file));
  const auto bytes = ReadFile(file);
  Image sheet;
  // Decoding the written file back checks that it is a readable PNG.
  EXPECT_TRUE(omb_imaging::DecodePng(bytes.data(), bytes.size(), sheet));
}
