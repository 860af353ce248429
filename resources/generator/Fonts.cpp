#include "resources/generator/Fonts.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <stdexcept>

namespace omb_gen
{
namespace
{
// The generator is a short-lived tool: the library and faces live until it exits.
cairo_font_face_t* LoadFace(FT_Library library, const std::string& file)
{
  FT_Face face = nullptr;
  if (FT_New_Face(library, file.c_str(), 0, &face) != 0) throw std::runtime_error("cannot read font " + file);
  return cairo_ft_font_face_create_for_ft_face(face, 0);
}
} // namespace

Fonts LoadFonts(const std::string& labelFile, const std::string& titleFile, const std::string& scaleFile)
{
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) throw std::runtime_error("FreeType did not start");
  return {LoadFace(library, labelFile), LoadFace(library, titleFile), LoadFace(library, scaleFile)};
}
} // namespace omb_gen
