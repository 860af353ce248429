#include <cmath>
#include <numbers>
#include <string>

#include "plugin/VUNeedleScale.h"
#include "resources/generator/Paint.h"
#include "resources/generator/Painters.h"

namespace omb_gen
{
namespace
{
// Face geometry, in the 199 x 130 frame. The needle turns about a pivot hidden behind the
// readout shelf; position 0..1 sweeps -45..+45 degrees, the marks use the same mapping.
constexpr double kPivotX = 99.5, kPivotY = 130, kHalfAngle = 45, kArcR = 100, kNeedleR = 112;
constexpr double kShelfTop = 74;
constexpr double kInX = 3, kInY = 3, kInW = 193, kInH = 119;

double PositionAngle(double position) { return -kHalfAngle + 2 * kHalfAngle * position; }

void Polar(double angle, double r, double& x, double& y)
{
  const double a = Radians(angle);
  x = kPivotX + std::cos(a) * r;
  y = kPivotY + std::sin(a) * r;
}

const ShapeLinearCustom& NeedleScale()
{
  static const ShapeLinearCustom shape = [] {
    ShapeLinearCustom s;
    AddVUNeedlePoints(s);
    return s;
  }();
  return shape;
}

struct FaceLook
{
  std::uint32_t face, faceEdge, shelf, ink, red;
  double inkAlpha;
};
constexpr FaceLook kOn{colour::kFace, colour::kFaceEdge, 0xe4d5ab, colour::kInk, 0xc8321f, 1.0};
constexpr FaceLook kOff{0xa6a398, 0x8f8c82, 0x9a978c, colour::kInk, 0x6e5a52, 0.45};

void Face(cairo_t* cr, const FaceLook& look, const Fonts& fonts)
{
  // Bezel, then the face with a light centre.
  RoundedRect(cr, 0.5, 0.5, 198, 124, 5);
  SetColour(cr, 0x0d0e10);
  cairo_fill(cr);
  cairo_pattern_t* p = cairo_pattern_create_radial(kPivotX, 40, 10, kPivotX, 60, 130);
  AddStop(p, 0, look.face);
  AddStop(p, 1, look.faceEdge);
  RoundedRect(cr, kInX, kInY, kInW, kInH, 3);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);

  // The readout shelf the needles disappear behind.
  cairo_save(cr);
  RoundedRect(cr, kInX, kInY, kInW, kInH, 3);
  cairo_clip(cr);
  cairo_rectangle(cr, kInX, kShelfTop, kInW, kInY + kInH - kShelfTop);
  SetColour(cr, look.shelf);
  cairo_fill(cr);
  cairo_restore(cr);
  cairo_set_line_width(cr, 0.8);
  cairo_move_to(cr, kInX, kShelfTop + 0.4);
  cairo_line_to(cr, kInX + kInW, kShelfTop + 0.4);
  SetColour(cr, look.ink, 0.35 * look.inkAlpha);
  cairo_stroke(cr);

  const ShapeLinearCustom& scale = NeedleScale();
  const double zero = PositionAngle(scale.InterpolateNormalized(0));
  // Scale line, and the red band from 0 dB to the end.
  cairo_set_line_width(cr, 0.9);
  cairo_new_path(cr);
  cairo_arc(cr, kPivotX, kPivotY, kArcR, Radians(-kHalfAngle), Radians(zero));
  SetColour(cr, look.ink, look.inkAlpha);
  cairo_stroke(cr);
  cairo_set_line_width(cr, 3.5);
  cairo_new_path(cr);
  cairo_arc(cr, kPivotX, kPivotY, kArcR + 1.75, Radians(zero), Radians(kHalfAngle));
  SetColour(cr, look.red);
  cairo_stroke(cr);

  struct Mark
  {
    double db;
    bool labelled;
  };
  static constexpr Mark kMarks[] = {{-20, true}, {-15, false}, {-10, true}, {-7, true}, {-6, false},
                                    {-5, true},  {-4, false},  {-3, true},  {-2, true}, {-1, true},
                                    {0, true},   {1, true},    {2, true},   {3, true}};
  for (const Mark& m : kMarks)
  {
    const double angle = PositionAngle(scale.InterpolateNormalized(m.db));
    double x0, y0, x1, y1;
    Polar(angle, kArcR - (m.labelled ? 1.5 : 0.5), x0, y0);
    Polar(angle, kArcR + (m.labelled ? 7 : 4.5), x1, y1);
    cairo_set_line_width(cr, m.labelled ? 1.1 : 0.8);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    SetColour(cr, m.db > 0 ? look.red : look.ink, look.inkAlpha);
    cairo_stroke(cr);
    if (!m.labelled) continue;
    const std::string text = std::to_string(static_cast<int>(std::abs(m.db)));
    double lx, ly;
    Polar(angle, kArcR - 8.5, lx, ly);
    SetColour(cr, m.db > 0 ? look.red : look.ink, look.inkAlpha);
    Text(cr, fonts.scale, 7, lx, ly, text);
  }
  // Signs at both ends of the scale.
  double sx, sy;
  Polar(-kHalfAngle + 2.5, kArcR - 8.5, sx, sy);
  SetColour(cr, look.ink, look.inkAlpha);
  Text(cr, fonts.scale, 8, sx, sy, "-");
  Polar(kHalfAngle - 2.5, kArcR - 8.5, sx, sy);
  SetColour(cr, look.red, look.inkAlpha);
  Text(cr, fonts.scale, 8, sx, sy, "+");

  // Captions under the three readouts the editor writes on the shelf.
  SetColour(cr, look.ink, 0.5 * look.inkAlpha);
  Text(cr, fonts.label, 6.5, 36, 110, "HOLD", HAlign::Centre, 0.5);
  Text(cr, fonts.label, 6.5, 102, 110, "REF", HAlign::Centre, 0.5);
  Text(cr, fonts.label, 6.5, 156, 110, "MAX", HAlign::Centre, 0.5);
}

void Needle(cairo_t* cr, int frame, int frames, std::uint32_t rgb, double width, bool shadow)
{
  const double position = frames > 1 ? static_cast<double>(frame) / (frames - 1) : 0.0;
  double x, y;
  Polar(PositionAngle(position), kNeedleR, x, y);
  cairo_rectangle(cr, kInX, kInY, kInW, kShelfTop - kInY);
  cairo_clip(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  if (shadow)
  {
    cairo_set_line_width(cr, width + 0.6);
    cairo_move_to(cr, kPivotX + 1.2, kPivotY + 1.8);
    cairo_line_to(cr, x + 1.2, y + 1.8);
    SetColour(cr, 0x000000, 0.18);
    cairo_stroke(cr);
  }
  cairo_set_line_width(cr, width);
  cairo_move_to(cr, kPivotX, kPivotY);
  cairo_line_to(cr, x, y);
  SetColour(cr, rgb);
  cairo_stroke(cr);
}

// A band across the top of the face that fades out downwards.
void Fade(cairo_t* cr, std::uint32_t rgb, double alpha, double height)
{
  cairo_pattern_t* p = cairo_pattern_create_linear(0, kInY, 0, kInY + height);
  AddStop(p, 0, rgb, alpha);
  AddStop(p, 1, rgb, 0.0);
  cairo_rectangle(cr, kInX, kInY, kInW, height);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}
} // namespace

void PaintVuBase(cairo_t* cr, int, int, const Fonts& fonts) { Face(cr, kOn, fonts); }

// Shown for a mono output and while bypassed alike: the dimmed face alone, no word that is wrong
// in one of the two.
void PaintVuOff(cairo_t* cr, int, int, const Fonts& fonts) { Face(cr, kOff, fonts); }

// Light on the glass: brighter at the top, a faint shadow under the bezel's upper edge.
void PaintVuGlass(cairo_t* cr, int, int, const Fonts&)
{
  RoundedRect(cr, kInX, kInY, kInW, kInH, 3);
  cairo_clip(cr);
  Fade(cr, 0xffffff, 0.16, 60);
  Fade(cr, 0x000000, 0.28, 5);
}

void PaintVuNeedlePeak(cairo_t* cr, int frame, int frames, const Fonts&) { Needle(cr, frame, frames, 0xd23a28, 1.0, false); }
void PaintVuNeedle(cairo_t* cr, int frame, int frames, const Fonts&) { Needle(cr, frame, frames, 0x141414, 1.4, true); }
} // namespace omb_gen
