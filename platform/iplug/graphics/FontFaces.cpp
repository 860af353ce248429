/*
 * Builds cairo font faces from embedded font bytes through one FreeType library, started on first
 * use, and sets text options on contexts. FontFaceFor looks up, creates and caches faces under one
 * mutex, keyed by the address of the font data, and caches failures as null. Canvas::MakeContext
 * applies ApplyTextOptions to each context it creates.
 */
#include "platform/iplug/graphics/FontFaces.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <map>
#include <mutex>

namespace iplug::igraphics
{
namespace
{
std::mutex sFontMutex;
FT_Library sLibrary = nullptr;
bool sLibraryFailed = false;
// Keyed by the data pointer, so identical bytes at two addresses get two faces.
std::map<const unsigned char*, cairo_font_face_t*> sFaces;
// Only its address matters: it identifies the FreeType face attached to each cairo face.
const cairo_user_data_key_t sFaceKey{};

void ReleaseFace(void* face) { FT_Done_Face(static_cast<FT_Face>(face)); }
} // namespace

cairo_font_face_t* FontFaceFor(const EmbeddedResource& resource)
{
  if (!resource.data || resource.size == 0) return nullptr;
  std::lock_guard<std::mutex> lock(sFontMutex);
  if (auto it = sFaces.find(resource.data); it != sFaces.end()) return it->second;
  // A failed init is remembered, so later calls return null without trying again.
  if (!sLibrary && !sLibraryFailed) sLibraryFailed = FT_Init_FreeType(&sLibrary) != 0;
  if (!sLibrary) return nullptr;
  FT_Face ftFace = nullptr;
  if (FT_New_Memory_Face(sLibrary, resource.data, static_cast<FT_Long>(resource.size), 0, &ftFace) != 0)
  {
    sFaces[resource.data] = nullptr; // damaged: no face, and no second try
    return nullptr;
  }
  cairo_font_face_t* face = cairo_ft_font_face_create_for_ft_face(ftFace, 0);
  // The user data hands the FreeType face to cairo, and ReleaseFace runs when cairo frees the
  // face. When creation or attaching fails, both are released here by hand.
  if (cairo_font_face_status(face) != CAIRO_STATUS_SUCCESS ||
      cairo_font_face_set_user_data(face, &sFaceKey, ftFace, ReleaseFace) != CAIRO_STATUS_SUCCESS)
  {
    cairo_font_face_destroy(face);
    FT_Done_Face(ftFace);
    sFaces[resource.data] = nullptr;
    return nullptr;
  }
  sFaces[resource.data] = face; // our reference is never dropped
  return face;
}

void ApplyTextOptions(cairo_t* cr)
{
  cairo_font_options_t* options = cairo_font_options_create();
  // With hinting off, glyph advances are not rounded to device pixels, so text width follows the
  // draw scale linearly.
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);
}
} // namespace iplug::igraphics
