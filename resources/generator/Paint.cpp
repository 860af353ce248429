/*
 * Turns 0xRRGGBB colours into cairo sources and gradient stops, builds rounded-rectangle paths,
 * and draws text one glyph at a time so that tracking can be added between letters. TextWidth sets
 * the face, size and unhinted font options on the context, and Text relies on that state when it
 * measures the capital H and shows each glyph. Lamp and LightBar build lit and unlit indicators
 * from these same fills. Radians maps the painters' up-is-zero, clockwise degrees to cairo's
 * angles.
 */
#include "resources/generator/Paint.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace omb_gen
{
void SetColour(cairo_t* cr, std::uint32_t rgb, double alpha)
{
  // Each channel is shifted down, masked to 0..255 and divided by 255. For example, 0xf2a33a gives
  // red 242/255 ≈ 0.949, green 163/255 ≈ 0.639 and blue 58/255 ≈ 0.227.
  cairo_set_source_rgba(cr, ((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, alpha);
}

void AddStop(cairo_pattern_t* pattern, double at, std::uint32_t rgb, double alpha)
{
  cairo_pattern_add_color_stop_rgba(pattern, at, ((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0,
                                    (rgb & 0xff) / 255.0, alpha);
}

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r)
{
  const double pi = std::numbers::pi;
  // Dropping the current point stops the first arc from joining an earlier point with a straight
  // line. Any path the caller already built is kept.
  cairo_new_sub_path(cr);
  // Corners run clockwise from the top right, each arc a quarter turn around a centre inset by r
  // from both edges.
  cairo_arc(cr, x + w - r, y + r, r, -pi / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, pi / 2);
  cairo_arc(cr, x + r, y + h - r, r, pi / 2, pi);
  cairo_arc(cr, x + r, y + r, r, pi, 3 * pi / 2);
  cairo_close_path(cr);
}

void FillVertical(cairo_t* cr, double x, double y, double w, double h, double r, std::uint32_t top,
                  std::uint32_t bottom)
{
  // Only y varies along the gradient, so the top colour sits at y and the bottom colour at y + h,
  // whatever x is.
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
  AddStop(p, 0, top);
  AddStop(p, 1, bottom);
  RoundedRect(cr, x, y, w, h, r);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

namespace
{
void UseFace(cairo_t* cr, cairo_font_face_t* face, double size)
{
  cairo_set_font_face(cr, face);
  cairo_set_font_size(cr, size);
  // With hinting and metric rounding off, glyph advances stay fractional, so TextWidth's sum and
  // Text's pen steps agree at any scale.
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_set_font_options(cr, options);
  // cairo copies the options, so the local copy can be freed here.
  cairo_font_options_destroy(options);
}

double Advance(cairo_t* cr, char c)
{
  const char s[2] = {c, 0};
  cairo_text_extents_t e;
  cairo_text_extents(cr, s, &e);
  return e.x_advance;
}
} // namespace

double TextWidth(cairo_t* cr, cairo_font_face_t* face, double size, std::string_view text, double tracking)
{
  UseFace(cr, face, size);
  double w = 0;
  // Tracking goes only between letters, so n letters get n - 1 gaps. "LEFT" at tracking 0.4 gets
  // 1.2 extra, and an empty string measures 0.
  for (char c : text) w += Advance(cr, c);
  if (!text.empty()) w += tracking * static_cast<double>(text.size() - 1);
  return w;
}

void Text(cairo_t* cr, cairo_font_face_t* face, double size, double x, double cy, std::string_view text,
          HAlign align, double tracking)
{
  // This call also sets the face and size that the "H" measure and cairo_show_text below depend
  // on.
  const double w = TextWidth(cr, face, size, text, tracking);
  cairo_text_extents_t cap;
  cairo_text_extents(cr, "H", &cap);
  // For Centre with x = 40 and w = 20 the pen starts at 30; for Right it starts at 20.
  double pen = align == HAlign::Left ? x : align == HAlign::Centre ? x - w / 2 : x - w;
  // y grows downward, so putting the baseline half a capital height below cy centres capitals on
  // cy. A cap height of 7 puts the baseline at cy + 3.5.
  const double baseline = cy + cap.height / 2;
  for (char c : text)
  {
    const char s[2] = {c, 0};
    cairo_move_to(cr, pen, baseline);
    cairo_show_text(cr, s);
    // Steps by the same advance that TextWidth summed, plus tracking, so the drawn width matches
    // the width used for alignment.
    pen += Advance(cr, c) + tracking;
  }
}

void Lamp(cairo_t* cr, double cx, double cy, double r, std::uint32_t rgb, bool lit)
{
  const double pi = std::numbers::pi;
  // Bezel.
  cairo_arc(cr, cx, cy, r, 0, 2 * pi);
  SetColour(cr, 0x0b0b0c);
  cairo_fill(cr);
  // The lens leaves a bezel ring of at least 1 unit, or 18% of r for larger lamps. r = 4 gives lr
  // = 3, and r = 10 gives lr = 8.2.
  const double lr = r - std::max(1.0, r * 0.18);
  if (lit)
  {
    // Three rings at alpha 0.10, largest first, so the overlaps build up towards the lens. With r
    // = 10 the ring radii are 10, 9.4 and 8.8.
    for (int i = 3; i >= 1; --i)
    {
      cairo_arc(cr, cx, cy, lr + i * (r * 0.06), 0, 2 * pi);
      SetColour(cr, rgb, 0.10);
      cairo_fill(cr);
    }
  }
  // The inner circle sits up and to the left, which places the highlight there.
  cairo_pattern_t* p = cairo_pattern_create_radial(cx - lr * 0.3, cy - lr * 0.35, lr * 0.1, cx, cy, lr);
  const double k = lit ? 1.0 : 0.28;
  const double red = ((rgb >> 16) & 0xff) / 255.0 * k, green = ((rgb >> 8) & 0xff) / 255.0 * k,
               blue = (rgb & 0xff) / 255.0 * k;
  const double hi = lit ? 0.3 : 0.18;
  // An unlit lamp is dimmed to 28%. The centre is then mixed towards white by hi and the edge
  // darkened to 80%. A lit channel of 0.5 gives 0.65 at the centre and 0.4 at the edge.
  cairo_pattern_add_color_stop_rgb(p, 0, red + (1 - red) * hi, green + (1 - green) * hi, blue + (1 - blue) * hi);
  cairo_pattern_add_color_stop_rgb(p, 1, red * 0.8, green * 0.8, blue * 0.8);
  cairo_arc(cr, cx, cy, lr, 0, 2 * pi);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

void LightBar(cairo_t* cr, double x, double y, double w, double h, std::uint32_t rgb, bool lit)
{
  if (lit)
  {
    // A halo 1.5 wider on every side, with radius half its height so the ends are fully round.
    RoundedRect(cr, x - 1.5, y - 1.5, w + 3, h + 3, (h + 3) / 2);
    SetColour(cr, rgb, 0.22);
    cairo_fill(cr);
  }
  RoundedRect(cr, x, y, w, h, h / 2);
  if (lit)
    SetColour(cr, rgb);
  else
    SetColour(cr, 0x16171a);
  cairo_fill(cr);
}

double Radians(double degreesFromUp)
{
  // 0 (up) gives -π/2, which points up because y grows downward. 90 gives 0 (right), and -45 gives
  // -3π/4.
  return (degreesFromUp - 90.0) * std::numbers::pi / 180.0;
}
} // namespace omb_gen
