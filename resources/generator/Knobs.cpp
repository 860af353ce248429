/*
 * Paints the rotary knob bitmaps, one frame per pointer position. FrameAngle maps a frame to an
 * angle spread evenly from -135 to +135 degrees. Knob derives the track, value arc and body radii
 * from the bitmap size, and draws each frame from the track outward. A KnobLook gives each knob
 * its colours and says whether its value arc starts at the top or at the lower left. The stage
 * knob instead uses one dot per position around a shared body.
 */
#include <cmath>
#include <numbers>

#include "resources/generator/Paint.h"
#include "resources/generator/Painters.h"

namespace omb_gen
{
namespace
{
// Half the total sweep, in degrees.
constexpr double kSweep = 135.0; // pointer from -135 to +135 degrees over the frames

struct KnobLook
{
  std::uint32_t bodyTop, bodyBottom, pointer, accent;
  // When false, the value arc starts at -135 degrees.
  bool bipolar; // the value arc starts at the top (trims around 0 dB)
};

constexpr KnobLook kWhite{0xe6e7e9, 0x9b9ea4, 0x1d1f23, 0xe9ebee, false};
constexpr KnobLook kSmallRed{0xc8493c, 0x7a241d, 0xffffff, 0xf0604c, true};
constexpr KnobLook kSmallBlue{0x3f7fd0, 0x1e4478, 0xffffff, 0x62a4f5, true};
constexpr KnobLook kBlack{0x4a4d54, 0x1b1c1f, 0xffffff, 0xc9ced6, false};
constexpr KnobLook kSatBlack{0x4a4d54, 0x1b1c1f, 0xffffff, colour::kAccent, false};
constexpr KnobLook kMedRed{0xc8493c, 0x7a241d, 0xffffff, 0xf0604c, false};
constexpr KnobLook kMedBlue{0x3f7fd0, 0x1e4478, 0xffffff, 0x62a4f5, false};

// For 101 frames, frame 0 gives -135, frame 50 gives 0 and frame 100 gives +135. A single frame
// always gives -135.
double FrameAngle(int frame, int frames)
{
  const double t = frames > 1 ? static_cast<double>(frame) / (frames - 1) : 0.0;
  return -kSweep + 2 * kSweep * t;
}

// Starts a new path so the arc is not joined by a line to a current point left from earlier
// drawing.
void Arc(cairo_t* cr, double c, double r, double from, double to)
{
  cairo_new_path(cr);
  cairo_arc(cr, c, c, r, Radians(from), Radians(to));
}

// The knob body: a shaded disc with a rim and a pointer at `angle`.
void Body(cairo_t* cr, double c, double r, double angle, const KnobLook& look, double pointerWidth)
{
  const double pi = std::numbers::pi;
  // The shadow disc is 0.6 px wider and shifted down by 8% of the radius, so it shows mostly under
  // the body.
  cairo_arc(cr, c, c + r * 0.08, r + 0.6, 0, 2 * pi);
  SetColour(cr, 0x000000, 0.45);
  cairo_fill(cr);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, c - r, 0, c + r);
  AddStop(p, 0, look.bodyTop);
  AddStop(p, 1, look.bodyBottom);
  cairo_arc(cr, c, c, r, 0, 2 * pi);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  cairo_set_line_width(cr, 0.8);
  SetColour(cr, 0x000000, 0.55);
  cairo_stroke(cr);
  // A soft top highlight on the face.
  cairo_arc(cr, c, c, r * 0.72, 0, 2 * pi);
  cairo_pattern_t* face = cairo_pattern_create_linear(0, c - r, 0, c + r);
  AddStop(face, 0, 0xffffff, 0.10);
  AddStop(face, 1, 0x000000, 0.10);
  cairo_set_source(cr, face);
  cairo_fill(cr);
  cairo_pattern_destroy(face);

  const double a = Radians(angle);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, pointerWidth);
  // The pointer runs from 30% to 86% of the body radius.
  cairo_move_to(cr, c + std::cos(a) * r * 0.30, c + std::sin(a) * r * 0.30);
  cairo_line_to(cr, c + std::cos(a) * r * 0.86, c + std::sin(a) * r * 0.86);
  SetColour(cr, look.pointer);
  cairo_stroke(cr);
}

// A knob of `size` editor pixels: a dark track from -135 to +135 degrees, the value arc in the
// accent colour, and the body with its pointer.
void Knob(cairo_t* cr, double size, int frame, int frames, const KnobLook& look)
{
  const double c = size / 2;
  // Size 54 gives a 3 px track, 30 gives 2.5 px and 24 gives 2 px.
  const double track = size >= 40 ? 3.0 : size >= 28 ? 2.5 : 2.0;
  // For size 54: c = 27, trackR = 27 - 1.5 - 0.75 = 24.75, and bodyR = 24.75 - 1.5 - 2.5 = 20.75.
  const double trackR = c - track / 2 - 0.75;
  const double bodyR = trackR - track / 2 - (size >= 28 ? 2.5 : 1.5);
  const double angle = FrameAngle(frame, frames);

  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, track);
  Arc(cr, c, trackR, -kSweep, kSweep);
  SetColour(cr, 0x0c0d0f);
  cairo_stroke(cr);
  const double from = look.bipolar ? 0.0 : -kSweep;
  // No arc is drawn within half a degree of its start. For example, a bipolar knob's middle frame
  // at 0 degrees shows the bare track.
  if (std::abs(angle - from) > 0.5)
  {
    // cairo_arc runs toward increasing angles, so the end points are swapped when the pointer is
    // left of the start.
    if (angle > from)
      Arc(cr, c, trackR, from, angle);
    else
      Arc(cr, c, trackR, angle, from);
    SetColour(cr, look.accent);
    cairo_stroke(cr);
  }
  // The pointer width steps with size in the same way as the track: 2.2, 1.8 or 1.5 px.
  Body(cr, c, bodyR, angle, look, size >= 40 ? 2.2 : size >= 28 ? 1.8 : 1.5);
}
} // namespace

void PaintKnobSmallWhite(cairo_t* cr, int frame, int frames, const Fonts&) { Knob(cr, 42, frame, frames, kWhite); }
void PaintKnobSmallRed(cairo_t* cr, int frame, int frames, const Fonts&) { Knob(cr, 30, frame, frames, kSmallRed); }
void PaintKnobSmallBlue(cairo_t* cr, int frame, int frames, const Fonts&) { Knob(cr, 30, frame, frames, kSmallBlue); }
void PaintKnobMiniBlack(cairo_t* cr, int frame, int frames, const Fonts&) { Knob(cr, 24, frame, frames, kBlack); }
// The medium black knob takes the accent-coloured look, not kBlack.
void PaintKnobMedBlack(cairo_t* cr, int frame, int frames, const Fonts&) { Knob(cr, 54, frame, frames, kSatBlack); }
void PaintKnobMedBlue(cairo_t* cr, int frame, int frames, const Fonts&) { Knob(cr, 54, frame, frames, kMedBlue); }
void PaintKnobMedRed(cairo_t* cr, int frame, int frames, const Fonts&) { Knob(cr, 54, frame, frames, kMedRed); }

// The stage knob clicks between its positions: one dot per stage, lit up to the chosen one.
void PaintKnobSatStage(cairo_t* cr, int frame, int frames, const Fonts&)
{
  // The centre of the 54 px frame, with the dots 24.5 px out, at the track's position.
  const double c = 27, dotR = 24.5;
  for (int i = 0; i < frames; ++i)
  {
    const double a = Radians(FrameAngle(i, frames));
    cairo_new_path(cr);
    cairo_arc(cr, c + std::cos(a) * dotR, c + std::sin(a) * dotR, 1.8, 0, 2 * std::numbers::pi);
    // All dots up to and including the current frame are lit, so frame 2 lights three dots.
    if (i <= frame)
      SetColour(cr, colour::kAccent);
    else
      SetColour(cr, 0x0c0d0f);
    cairo_fill(cr);
  }
  // The body is drawn last, over the dots' centre, with its pointer at the frame's position.
  Body(cr, c, 20.5, FrameAngle(frame, frames), kSatBlack, 2.2);
}
} // namespace omb_gen
