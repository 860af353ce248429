#include "resources/generator/Paint.h"
#include "resources/generator/Painters.h"

namespace omb_gen
{
namespace
{
// A drop-down field: the chosen name and an arrow that says a menu opens here.
void Drop(cairo_t* cr, double w, double h, const char* name, const Fonts& fonts)
{
  RoundedRect(cr, 0.5, 0.5, w - 1, h - 1, 3);
  SetColour(cr, colour::kWell);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 1.0);
  SetColour(cr, colour::kSectionEdge);
  cairo_stroke(cr);
  const double ax = w - 8, ay = h / 2;
  cairo_move_to(cr, ax - 3, ay - 1.5);
  cairo_line_to(cr, ax + 3, ay - 1.5);
  cairo_line_to(cr, ax, ay + 2);
  cairo_close_path(cr);
  SetColour(cr, colour::kAccent);
  cairo_fill(cr);
  // Long names get a smaller size so they stay clear of the arrow.
  const double room = w - 17;
  double size = 9;
  while (size > 6.5 && TextWidth(cr, fonts.label, size, name, 0.4) > room) size -= 0.25;
  SetColour(cr, colour::kTitle);
  Text(cr, fonts.label, size, (w - 13) / 2 + 1, h / 2, name, HAlign::Centre, 0.4);
}
} // namespace

void PaintDropPlacement(cairo_t* cr, int frame, int, const Fonts& fonts)
{
  static constexpr const char* kNames[] = {"STEREO", "LEFT", "RIGHT", "MID", "SIDE"};
  Drop(cr, 67, 22, kNames[frame], fonts);
}

void PaintDropSatMode(cairo_t* cr, int frame, int, const Fonts& fonts)
{
  static constexpr const char* kNames[] = {"CLEAN", "WARM", "CRISP", "CLASSIC"};
  Drop(cr, 50, 24, kNames[frame], fonts);
}
} // namespace omb_gen
