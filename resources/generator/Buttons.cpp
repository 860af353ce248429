/*
 * Paints the two-state button, icon and lamp bitmaps of the editor. Each public painter treats
 * frame 1 as hovered, lit or on and any other frame as the plain state. Together they share four
 * private shapes: a raised key, a see-through key, a labelled key, and a top-bar square. Every
 * size passed to these shapes matches the frame size of the same bitmap in the catalog.
 */
#include <cmath>
#include <numbers>

#include "resources/generator/Paint.h"
#include "resources/generator/Painters.h"

namespace omb_gen
{
namespace
{
// A raised key filling the frame but for a half-pixel margin.
void Key(cairo_t* cr, double w, double h, bool lit)
{
  // The shadow is the key shape set 0.5 px lower and filled at half black, so it shows only below
  // the body.
  RoundedRect(cr, 0.5, 1.0, w - 1, h - 1, 3);
  SetColour(cr, 0x000000, 0.5);
  cairo_fill(cr);
  // The lit key uses lighter gradient stops than the unlit one.
  FillVertical(cr, 0.5, 0.5, w - 1, h - 1.5, 3, lit ? 0x444951 : 0x3b3f46, lit ? 0x2f3238 : 0x26292e);
  // A faint white edge inside the body gives the key's bevel.
  RoundedRect(cr, 1.0, 1.0, w - 2, h - 2.5, 2.5);
  cairo_set_line_width(cr, 0.6);
  SetColour(cr, 0xffffff, 0.07);
  cairo_stroke(cr);
}

// A key with see-through body, for buttons whose label is printed on the panel beneath.
void GlassKey(cairo_t* cr, double w, double h, bool lit)
{
  RoundedRect(cr, 0.5, 0.5, w - 1, h - 1, 3);
  if (lit)
    SetColour(cr, colour::kAccent, 0.16);
  else
    SetColour(cr, 0xffffff, 0.03);
  // The same rounded path is kept for the dark outline stroke.
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 1.0);
  SetColour(cr, 0x000000, 0.55);
  cairo_stroke(cr);
  RoundedRect(cr, 1.5, 1.5, w - 3, h - 3, 2);
  cairo_set_line_width(cr, 0.6);
  SetColour(cr, 0xffffff, lit ? 0.16 : 0.08);
  cairo_stroke(cr);
  // The light bar spans the key's width less 4 px on each side.
  LightBar(cr, 4, 4, w - 8, 2.5, colour::kAccent, lit);
}

// A labelled key with a light bar at the top.
void LabelKey(cairo_t* cr, double w, double h, bool lit, const char* label, std::uint32_t light, const Fonts& fonts)
{
  Key(cr, w, h, lit);
  LightBar(cr, 8, 4.5, w - 16, 2.5, light, lit);
  SetColour(cr, lit ? colour::kTitle : colour::kLabel);
  // The label is centred horizontally and sits 3 px below the middle, clear of the light bar at
  // the top.
  Text(cr, fonts.title, 10.5, w / 2, h / 2 + 3, label, HAlign::Centre, 0.6);
}

// A square tool button of the top bar; the second frame is the hovered one.
void BarButton(cairo_t* cr, bool hovered)
{
  // A 21 x 21 square with a 1 px margin inside the 23 x 23 frame.
  FillVertical(cr, 1, 1, 21, 21, 3, hovered ? 0x3d4148 : 0x2e3137, hovered ? 0x2d3035 : 0x222428);
  RoundedRect(cr, 1, 1, 21, 21, 3);
  cairo_set_line_width(cr, 1.0);
  SetColour(cr, 0x000000, 0.6);
  cairo_stroke(cr);
}

std::uint32_t IconColour(bool hovered) { return hovered ? colour::kAccent : colour::kLabel; }

void Arrow(cairo_t* cr, bool hovered, double direction)
{
  BarButton(cr, hovered);
  // With direction 1 the tip is at x 8.5 and the base at 14.5, so the arrow points left for
  // Previous; with -1 the tip is at 14.5 and it points right for Next.
  cairo_move_to(cr, 11.5 - 3 * direction, 11.5);
  cairo_line_to(cr, 11.5 + 3 * direction, 7);
  cairo_line_to(cr, 11.5 + 3 * direction, 16);
  cairo_close_path(cr);
  SetColour(cr, IconColour(hovered));
  cairo_fill(cr);
}
} // namespace

void PaintButtonPrevious(cairo_t* cr, int frame, int, const Fonts&) { Arrow(cr, frame == 1, 1); }
void PaintButtonNext(cairo_t* cr, int frame, int, const Fonts&) { Arrow(cr, frame == 1, -1); }

void PaintPluginMenu(cairo_t* cr, int frame, int, const Fonts&)
{
  BarButton(cr, frame == 1);
  cairo_set_line_width(cr, 1.6);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (double y : {7.5, 11.5, 15.5})
  {
    cairo_move_to(cr, 7, y);
    cairo_line_to(cr, 16, y);
  }
  SetColour(cr, IconColour(frame == 1));
  cairo_stroke(cr);
}

// An arrow into a tray: an update can be fetched.
void PaintUpdateIcon(cairo_t* cr, int frame, int, const Fonts&)
{
  // This icon has no button body, only strokes.
  const bool hovered = frame == 1;
  cairo_set_line_width(cr, 1.5);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // The stem runs from y 6 to 14, with the arrow head closing at its lower end.
  cairo_move_to(cr, 6, 6);
  cairo_line_to(cr, 6, 14);
  cairo_move_to(cr, 3, 11);
  cairo_line_to(cr, 6, 14);
  cairo_line_to(cr, 9, 11);
  // The tray is an open box from x 2 to 10 at the bottom.
  cairo_move_to(cr, 2, 16);
  cairo_line_to(cr, 2, 18);
  cairo_line_to(cr, 10, 18);
  cairo_line_to(cr, 10, 16);
  SetColour(cr, hovered ? colour::kAccent : colour::kLabelDim);
  cairo_stroke(cr);
}

// The 2x and 4x keys differ only in their label.
void PaintButton2x(cairo_t* cr, int frame, int, const Fonts& fonts) { LabelKey(cr, 52, 32, frame == 1, "2x", colour::kAccent, fonts); }
void PaintButton4x(cairo_t* cr, int frame, int, const Fonts& fonts) { LabelKey(cr, 52, 32, frame == 1, "4x", colour::kAccent, fonts); }
void PaintButtonBypass(cairo_t* cr, int frame, int, const Fonts& fonts)
{
  LabelKey(cr, 52, 32, frame == 1, "BYPASS", colour::kRed, fonts);
}

void PaintButtonInPlace(cairo_t* cr, int frame, int, const Fonts&)
{
  Key(cr, 33, 21, frame == 1);
  // The bar runs from x 7 to 26, centred on the 33 px key.
  LightBar(cr, 7, 9.25, 19, 2.5, colour::kAccent, frame == 1);
}

// The two sizes match the 19 x 44 and 22 x 46 catalog frames.
void PaintButtonMonitorMode(cairo_t* cr, int frame, int, const Fonts&) { GlassKey(cr, 19, 44, frame == 1); }
void PaintButtonMeter(cairo_t* cr, int frame, int, const Fonts&) { GlassKey(cr, 22, 46, frame == 1); }

// A section's power key: the power sign, lit when the section is on.
void PaintButtonOnOff(cairo_t* cr, int frame, int, const Fonts&)
{
  const bool on = frame == 1;
  Key(cr, 19, 21, on);
  const double pi = std::numbers::pi, cx = 9.5, cy = 11;
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  if (on)
  {
    // When the key is on, a faint accent disc glows behind the sign.
    cairo_arc(cr, cx, cy, 7, 0, 2 * pi);
    SetColour(cr, colour::kAccent, 0.12);
    cairo_fill(cr);
  }
  cairo_set_line_width(cr, 1.5);
  cairo_new_path(cr);
  // The ring spans 290 degrees, from 35 to 325, leaving a 70-degree gap.
  cairo_arc(cr, cx, cy, 4.5, Radians(35), Radians(325));
  // The upright stroke runs from 6 px to 1.5 px above the centre and is stroked with the ring.
  cairo_move_to(cr, cx, cy - 6);
  cairo_line_to(cr, cx, cy - 1.5);
  SetColour(cr, on ? colour::kAccent : colour::kLabelDim);
  cairo_stroke(cr);
}

// Two chain links.
void PaintButtonLink(cairo_t* cr, int frame, int, const Fonts&)
{
  const bool on = frame == 1;
  Key(cr, 17, 15, on);
  cairo_set_line_width(cr, 1.3);
  // The two rings overlap between x 7 and 10, which reads as linked.
  RoundedRect(cr, 3.5, 5.5, 6.5, 4, 2);
  RoundedRect(cr, 7, 5.5, 6.5, 4, 2);
  SetColour(cr, on ? colour::kAccent : colour::kLabelDim);
  cairo_stroke(cr);
}

// Diagonal grip lines in the corner.
void PaintButtonResize(cairo_t* cr, int frame, int, const Fonts&)
{
  cairo_set_line_width(cr, 1.2);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (double d : {4.0, 8.0, 12.0})
  {
    // Three diagonals of length 4, 8 and 12, each ending on the lines x 14.5 and y 14.5 at the
    // corner.
    cairo_move_to(cr, 14.5 - d, 14.5);
    cairo_line_to(cr, 14.5, 14.5 - d);
  }
  SetColour(cr, frame == 1 ? colour::kAccent : colour::kLabelDim);
  cairo_stroke(cr);
}

// The clip lamp is a 7 px lamp in a 20 px frame; the meter lamp is a 5.5 px lamp in an 18 px
// frame.
void PaintLampClip(cairo_t* cr, int frame, int, const Fonts&) { Lamp(cr, 10, 10, 7, colour::kRed, frame == 1); }
void PaintLampVu(cairo_t* cr, int frame, int, const Fonts&) { Lamp(cr, 9, 9, 5.5, colour::kRed, frame == 1); }
} // namespace omb_gen
