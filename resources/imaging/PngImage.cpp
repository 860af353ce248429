/*
 * Decodes PNG bytes from memory into Image words through cairo, and lays decoded strips out on a
 * contact-sheet PNG. DecodePng feeds cairo through Reader and Read, then copies the rows out
 * without their stride padding. WriteContactSheet first measures every entry with EntryHeight to
 * size the sheet, then draws again with the same function so the layout agrees. Each strip is
 * copied back into a cairo surface and shown frame by frame at half scale.
 */
#include "resources/imaging/PngImage.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstring>

namespace omb_imaging
{
namespace
{
// A cursor over the caller's bytes. at never passes size, because Read advances only after a
// complete copy.
struct Reader
{
  const unsigned char* data;
  std::size_t size, at;
};

cairo_status_t Read(void* closure, unsigned char* out, unsigned int length)
{
  auto* r = static_cast<Reader*>(closure);
  // A request longer than the bytes left fails as a whole. Comparing the remainder avoids
  // overflowing at + length.
  if (r->size - r->at < length) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(out, r->data + r->at, length);
  r->at += length;
  return CAIRO_STATUS_SUCCESS;
}

cairo_surface_t* Surface(const Image& image)
{
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height);
  // Flushing before writing into the pixel data directly, and marking it dirty afterwards, keeps
  // cairo's view of the surface in step with the copied bytes.
  cairo_surface_flush(s);
  unsigned char* dst = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < image.height; ++y)
    std::memcpy(dst + static_cast<std::size_t>(y) * stride, &image.pixels[static_cast<std::size_t>(y) * image.width],
                static_cast<std::size_t>(image.width) * 4);
  cairo_surface_mark_dirty(s);
  return s;
}

// Sheet width, outer margin, gap between frames and title band height, all in sheet pixels.
constexpr int kSheetWidth = 1600, kMargin = 12, kGap = 4, kTitle = 18;

// A cairo face over font bytes from memory; cairo frees the FreeType objects with its last
// reference. Null when FreeType cannot read the bytes.
cairo_font_face_t* FaceFromMemory(const unsigned char* font, std::size_t size)
{
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) return nullptr;
  FT_Face face = nullptr;
  // FreeType reads the font bytes in place without copying them, so they must stay valid while the
  // face is used. On failure the library is released at once.
  if (FT_New_Memory_Face(library, font, static_cast<FT_Long>(size), 0, &face) != 0)
  {
    FT_Done_FreeType(library);
    return nullptr;
  }
  cairo_font_face_t* cairoFace = cairo_ft_font_face_create_for_ft_face(face, 0);
  // The key's address identifies the user data. Its callback runs when cairo drops the face's last
  // reference.
  static const cairo_user_data_key_t key{};
  cairo_font_face_set_user_data(cairoFace, &key, library, [](void* lib) {
    FT_Done_FreeType(static_cast<FT_Library>(lib)); // frees the face too
  });
  return cairoFace;
}

// Height one entry takes on the sheet, frames wrapped into rows.
int EntryHeight(const SheetEntry& e, int& perRow)
{
  // Strips are stored at twice the editor size, hence the halving. A 398 x 780 strip with 3 frames
  // gives frames of 199 x 130.
  const int fw = e.strip->width / 2, fh = e.strip->height / e.frames / 2;
  // The extra kGap allows for the last frame in a row needing no gap after it. With fw = 199 this
  // gives (1600 - 24 + 4) / 203 = 7 per row, and never fewer than 1.
  perRow = std::max(1, (kSheetWidth - 2 * kMargin + kGap) / (fw + kGap));
  // Ceiling division: 3 frames at 7 per row is 1 row, so the entry takes 18 + 134 + 12 = 164
  // pixels.
  const int rows = (e.frames + perRow - 1) / perRow;
  return kTitle + rows * (fh + kGap) + kMargin;
}
} // namespace

bool DecodePng(const unsigned char* data, std::size_t size, Image& out)
{
  Reader reader{data, size, 0};
  cairo_surface_t* s = cairo_image_surface_create_from_png_stream(Read, &reader);
  // On failure cairo returns an error surface, not null, so the status decides, and the surface is
  // destroyed either way.
  const bool ok = cairo_surface_status(s) == CAIRO_STATUS_SUCCESS;
  if (ok)
  {
    cairo_surface_flush(s);
    out.width = cairo_image_surface_get_width(s);
    out.height = cairo_image_surface_get_height(s);
    out.pixels.assign(static_cast<std::size_t>(out.width) * out.height, 0);
    const unsigned char* src = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    const cairo_format_t format = cairo_image_surface_get_format(s);
    for (int y = 0; y < out.height; ++y)
    {
      const auto* row = reinterpret_cast<const std::uint32_t*>(src + static_cast<std::size_t>(y) * stride);
      for (int x = 0; x < out.width; ++x)
        out.pixels[static_cast<std::size_t>(y) * out.width + x] =
          format == CAIRO_FORMAT_RGB24 ? (row[x] | 0xff000000u) : row[x];
    }
  }
  cairo_surface_destroy(s);
  return ok;
}

bool WriteContactSheet(const std::vector<SheetEntry>& entries, const unsigned char* font, std::size_t fontSize,
                       const std::string& file)
{
  cairo_font_face_t* face = FaceFromMemory(font, fontSize);
  if (face == nullptr) return false;
  // The surface size is fixed when it is created, so every entry's height is summed first.
  int height = kMargin;
  for (const SheetEntry& e : entries)
  {
    int perRow = 0;
    height += EntryHeight(e, perRow);
  }
  cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSheetWidth, height);
  cairo_t* cr = cairo_create(sheet);
  cairo_set_source_rgb(cr, 0.20, 0.20, 0.21);
  cairo_paint(cr);
  cairo_set_font_face(cr, face);
  cairo_set_font_size(cr, 12);
  int y = kMargin;
  for (const SheetEntry& e : entries)
  {
    int perRow = 0;
    // Using the same EntryHeight as the sizing pass keeps the two passes aligned, and also fills
    // in perRow.
    const int next = y + EntryHeight(e, perRow);
    const int fw = e.strip->width / 2, fh = e.strip->height / e.frames / 2;
    cairo_set_source_rgb(cr, 0.9, 0.9, 0.9);
    cairo_move_to(cr, kMargin, y + 12);
    const std::string title = e.name + "  (" + std::to_string(e.frames) + " x " + std::to_string(fw) + " x " +
                              std::to_string(fh) + ")";
    cairo_show_text(cr, title.c_str());
    cairo_surface_t* strip = Surface(*e.strip);
    for (int f = 0; f < e.frames; ++f)
    {
      // Frame f goes to column f % perRow and row f / perRow. With perRow 7, f = 8 lands at column
      // 1, row 1.
      const int x0 = kMargin + (f % perRow) * (fw + kGap), y0 = y + kTitle + (f / perRow) * (fh + kGap);
      for (int cy = 0; cy < fh; cy += 6)
        for (int cx = 0; cx < fw; cx += 6)
        {
          // 6-pixel squares that alternate on the parity of (cx + cy) / 6. The min calls trim the
          // last squares to the frame's edge.
          const bool dark = ((cx + cy) / 6) % 2 != 0;
          cairo_set_source_rgb(cr, dark ? 0.42 : 0.52, dark ? 0.42 : 0.52, dark ? 0.42 : 0.52);
          cairo_rectangle(cr, x0 + cx, y0 + cy, std::min(6, fw - cx), std::min(6, fh - cy));
          cairo_fill(cr);
        }
      cairo_save(cr);
      cairo_rectangle(cr, x0, y0, fw, fh);
      cairo_clip(cr);
      cairo_translate(cr, x0, y0);
      cairo_scale(cr, 0.5, 0.5);
      // After the half scale, strip frames are 2 * fh tall, so this offset brings frame f's top to
      // the cell origin. The clip above keeps neighbouring frames out.
      cairo_set_source_surface(cr, strip, 0, -2.0 * fh * f);
      // A better filter than nearest-neighbour when the strip is shrunk by half.
      cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
      cairo_paint(cr);
      cairo_restore(cr);
    }
    cairo_surface_destroy(strip);
    y = next;
  }
  cairo_destroy(cr);
  // The sheet keeps only pixels, so the font face can be released before the PNG is written.
  cairo_font_face_destroy(face);
  const bool ok = cairo_surface_write_to_png(sheet, file.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(sheet);
  return ok;
}
} // namespace omb_imaging
