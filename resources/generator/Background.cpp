/*
 * Paints the editor's 468 x 450 background image with cairo. A dark vertical gradient is laid
 * first, then the top bar, the meter, saturation and clip sections in that order, each painting
 * over the one before. Every label and recess is placed at a fixed editor-pixel coordinate, so
 * moving a control in the editor means moving its label here too.
 */
#include <cmath>
#include <numbers>
#include <string>

#include "resources/generator/Paint.h"
#include "resources/generator/Painters.h"

namespace omb_gen
{
namespace
{
// The panel's labels sit beside, above or below the controls the editor places on it; the
// coordinates here are those places, in editor pixels.
constexpr double kLabelSize = 8;
// Extra letter spacing passed to Text for every panel label.
constexpr double kLabelTracking = 0.8;

// Panel labels are centred on x by default.
void Label(cairo_t* cr, const Fonts& fonts, double x, double cy, const char* text, HAlign align = HAlign::Centre)
{
  SetColour(cr, colour::kLabel);
  Text(cr, fonts.label, kLabelSize, x, cy, text, align, kLabelTracking);
}

// Section headings are left-aligned from x, in the title face.
void Heading(cairo_t* cr, const Fonts& fonts, double x, double cy, const char* text)
{
  SetColour(cr, colour::kTitle);
  Text(cr, fonts.title, 10.5, x, cy, text, HAlign::Left, 1.2);
}

// A shadow of the same rounded shape sits 1 px lower, then a gradient body, then an edge inset by
// half a pixel so the 1 px stroke lands on whole pixels.
void Section(cairo_t* cr, double x0, double y0, double x1, double y1)
{
  RoundedRect(cr, x0, y0 + 1, x1 - x0, y1 - y0, 6);
  SetColour(cr, 0x000000, 0.35);
  cairo_fill(cr);
  FillVertical(cr, x0, y0, x1 - x0, y1 - y0, 6, colour::kSection, 0x2a2d33);
  RoundedRect(cr, x0 + 0.5, y0 + 0.5, x1 - x0 - 1, y1 - y0 - 1, 5.5);
  cairo_set_line_width(cr, 1.0);
  SetColour(cr, colour::kSectionEdge, 0.7);
  cairo_stroke(cr);
}

// A recess under a control group, so the group reads as one.
void Well(cairo_t* cr, double x0, double y0, double x1, double y1)
{
  RoundedRect(cr, x0, y0, x1 - x0, y1 - y0, 4);
  SetColour(cr, 0x000000, 0.22);
  cairo_fill(cr);
}

void TopBar(cairo_t* cr, const Fonts& fonts)
{
  // 468 px wide, the full width of the background bitmap; the 1 px line below at y 33 separates
  // the bar from the sections.
  cairo_rectangle(cr, 0, 0, 468, 33);
  SetColour(cr, colour::kBar);
  cairo_fill(cr);
  cairo_rectangle(cr, 0, 33, 468, 1);
  SetColour(cr, 0xffffff, 0.06);
  cairo_fill(cr);
  // Product name in the title area beside the plug-in menu button.
  SetColour(cr, colour::kTitle);
  // Centred at x 77.5.
  Text(cr, fonts.title, 10, 77.5, 16.5, "OMBRELNOGPU", HAlign::Centre, 0.9);
  // The preset name is written into this field.
  RoundedRect(cr, 121.5, 5.5, 188, 22, 3);
  SetColour(cr, colour::kWell);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 1.0);
  SetColour(cr, colour::kSectionEdge, 0.8);
  cairo_stroke(cr);
  SetColour(cr, colour::kLabelDim);
  // Both lines are right-aligned at x 448, near the right edge.
  Text(cr, fonts.label, 7, 448, 11, "SATURATOR", HAlign::Right, 1.0);
  Text(cr, fonts.label, 7, 448, 23, "& CLIPPER", HAlign::Right, 1.0);
}

void MeterSection(cairo_t* cr, const Fonts& fonts)
{
  Section(cr, 6, 39, 462, 238);
  // Bays behind the two meter faces.
  for (double x0 : {25.0, 245.0})
  {
    // Each bay starts 3 px left of its face and is 205 px wide.
    RoundedRect(cr, x0 - 3, 47, 205, 128.5, 7);
    SetColour(cr, 0x000000, 0.3);
    cairo_fill(cr);
  }
  Label(cr, fonts, 48, 231, "INPUT");
  Label(cr, fonts, 75.5, 196, "LINK");
  // Meter display choice: labels show through the buttons' clear lower part.
  Well(cr, 84, 178, 172, 228);
  static constexpr const char* kDisplay[] = {"IN", "OUT", "I/O"};
  // Three labels 31 px apart, at x 97, 128 and 159.
  for (int i = 0; i < 3; ++i) Label(cr, fonts, 97 + 31 * i, 210, kDisplay[i]);
  Label(cr, fonts, 128, 234, "METER");
  Label(cr, fonts, 196, 231, "REF");
  Label(cr, fonts, 233.5, 195, "IN PLACE");
  Well(cr, 256, 177, 371, 225);
  static constexpr const char* kMonitor[] = {"ST", "L", "R", "M", "S"};
  // Five labels 23 px apart, from x 267.5 to 359.5.
  for (int i = 0; i < 5; ++i) Label(cr, fonts, 267.5 + 23 * i, 208, kMonitor[i]);
  Label(cr, fonts, 293, 234, "MONITOR");
  Label(cr, fonts, 384, 231, "MIX");
  Label(cr, fonts, 418, 231, "OUTPUT");
}

void SaturationSection(cairo_t* cr, const Fonts& fonts)
{
  Section(cr, 6, 242, 232, 346);
  Heading(cr, fonts, 39, 269.5, "SATURATION");
  Label(cr, fonts, 187.5, 254, "PLACEMENT");
  Label(cr, fonts, 154, 302, "MODE");

  // A clean sine and its saturated, flattened copy: what the section does.
  cairo_save(cr);
  cairo_set_line_width(cr, 1.2);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // The waves start at (18, 316), span 96 px and swing 16 px above and below that line.
  const double wx = 18, wy = 316, ww = 96, wa = 16;
  for (int pass = 0; pass < 2; ++pass)
  {
    for (int i = 0; i <= 96; ++i)
    {
      // 1.5 cycles over 97 points, one per pixel of the 96 px width.
      const double t = i / 96.0, s = std::sin(2 * std::numbers::pi * 1.5 * t);
      // Dividing by tanh(2.5) keeps a peak of 1 at 1, so both waves share the same height and only
      // the saturated wave's shape is flatter.
      const double v = pass == 0 ? s : std::tanh(2.5 * s) / std::tanh(2.5);
      if (i == 0)
        cairo_move_to(cr, wx + ww * t, wy - wa * v);
      else
        cairo_line_to(cr, wx + ww * t, wy - wa * v);
    }
    // The clean wave is dim at 0.3 alpha; the saturated wave is drawn over it in the accent colour
    // at 0.45.
    SetColour(cr, pass == 0 ? colour::kLabelDim : colour::kAccent, pass == 0 ? 0.3 : 0.45);
    cairo_stroke(cr);
  }
  // Restores the line width and join set for the waves before the next section is painted.
  cairo_restore(cr);

  Section(cr, 6, 350, 462, 432);
  Label(cr, fonts, 72, 424, "STAGES");
  Label(cr, fonts, 164, 424, "FLUCTUATION");
  Label(cr, fonts, 296, 424, "ODD HARMONICS");
  Label(cr, fonts, 388, 424, "EVEN HARMONICS");
  // Stage numbers around the stage knob, at its five positions.
  const double cx = 72, cy = 389;
  for (int i = 0; i < 5; ++i)
  {
    // The angles are -135, -67.5, 0, 67.5 and 135 degrees, the same ones FrameAngle in Knobs.cpp
    // gives for the stage knob's five frames, at radius 33 around the knob centre.
    const double a = Radians(-135 + 67.5 * i);
    SetColour(cr, colour::kLabelDim);
    Text(cr, fonts.label, 7.5, cx + std::cos(a) * 33, cy + std::sin(a) * 33, std::to_string(i + 1));
  }
}

void OutputSection(cairo_t* cr, const Fonts& fonts)
{
  Section(cr, 236, 242, 462, 346);
  Heading(cr, fonts, 266, 253.5, "CLIP");
  Label(cr, fonts, 268, 319, "CEILING");
  Label(cr, fonts, 355, 250, "OVERSAMPLING");
}
} // namespace

// The width and height parameters are ignored; the geometry is fixed to the 468 x 450 size listed
// in the catalog.
void PaintBackground(cairo_t* cr, int, int, const Fonts& fonts)
{
  // The gradient runs top to bottom over the full 450 px height.
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, 450);
  cairo_pattern_add_color_stop_rgb(p, 0, 0x2b / 255.0, 0x2e / 255.0, 0x34 / 255.0);
  cairo_pattern_add_color_stop_rgb(p, 1, 0x1b / 255.0, 0x1d / 255.0, 0x21 / 255.0);
  cairo_rectangle(cr, 0, 0, 468, 450);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  // The pattern is released once the fill has been done with it.
  cairo_pattern_destroy(p);
  TopBar(cr, fonts);
  MeterSection(cr, fonts);
  SaturationSection(cr, fonts);
  OutputSection(cr, fonts);
}
} // namespace omb_gen
