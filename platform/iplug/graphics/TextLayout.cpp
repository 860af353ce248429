/*
 * Measures a string with a cairo context and font face and places it in a rectangle by its
 * horizontal and vertical alignment. The advance box comes from the text's x advance and the
 * font's ascent plus descent; the ink box joins it with the glyph extents, padded by one pixel,
 * and grows to a centred square for rotated text.
 */
#include "platform/iplug/graphics/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/os/TextCodec.h"

namespace iplug::igraphics
{
TextLayout LayOutText(cairo_t* cr, cairo_font_face_t* face, const IText& style, const char* str, const IRECT& bounds)
{
  TextLayout out;
  out.text = os::SanitizeUtf8(str ? str : "");
  cairo_set_font_face(cr, face);
  cairo_set_font_size(cr, style.mSize);
  cairo_font_extents_t fe;
  cairo_font_extents(cr, &fe);
  cairo_text_extents_t te{};
  // Empty text is not measured; zero extents give a zero-width box.
  if (!out.text.empty()) cairo_text_extents(cr, out.text.c_str(), &te);
  const float w = static_cast<float>(te.x_advance);
  const float h = static_cast<float>(fe.ascent + fe.descent);

  float left = bounds.L;
  // Bounds L 0, R 100 and width 40 give left = 50 - 20 = 30.
  if (style.mAlign == EAlign::Center) left = bounds.MW() - 0.5f * w;
  if (style.mAlign == EAlign::Far) left = bounds.R - w;
  float top = bounds.T;
  if (style.mVAlign == EVAlign::Middle) top = bounds.MH() - 0.5f * h;
  if (style.mVAlign == EVAlign::Bottom) top = bounds.B - h;

  out.x = left;
  out.baseline = top + static_cast<float>(fe.ascent);
  out.box = IRECT(left, top, left + w, top + h);
  IRECT ink(left + static_cast<float>(te.x_bearing), out.baseline + static_cast<float>(te.y_bearing),
            left + static_cast<float>(te.x_bearing + te.width),
            out.baseline + static_cast<float>(te.y_bearing + te.height));
  out.inkBox = out.box.Union(ink).GetPadded(1.f);
  if (style.mAngle != 0.f)
  {
    // Half the diagonal covers the ink box at any rotation about the box's centre.
    const float r = 0.5f * std::hypot(out.inkBox.W(), out.inkBox.H());
    out.inkBox = IRECT(out.box.MW() - r, out.box.MH() - r, out.box.MW() + r, out.box.MH() + r);
  }
  // Any cairo error yields an empty layout rather than partial metrics.
  if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) out = TextLayout{};
  return out;
}
} // namespace iplug::igraphics
