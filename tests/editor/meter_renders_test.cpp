/*
 * Renders meter states to PNG files under meters/ in the render folder and checks a few pixels,
 * dump lines and control states of each. States that audio can reach go through ShotSession, using
 * parameter set strings, an audio spec and an output count. Other states come from writing meter
 * values directly into an EditorSession opened at a chosen scale. Pixels are judged by the loose
 * colour rules in Shows, not by exact values.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "MeterProbe.h"
#include "PanelProbe.h"
#include "tools/editorshot/ShotSession.h"

// Pictures of the meters for a person to open, in the render folder under meters/. Each test
// also checks what it can of them. States that audio can reach are played through editorshot's
// session, as the tool plays them.
namespace
{
constexpr int kLeftFace = 29, kLeftOff = 30, kRightFace = 41, kRightOff = 42;

std::string PngPath(const std::string& file) { return RenderDir("meters") + "/" + file; }

// The scale is set before opening, so the layout is built at that scale.
std::unique_ptr<EditorSession> OpenAt(double scale)
{
  auto s = std::make_unique<EditorSession>(nullptr, false);
  s->SetGUIScale(scale);
  s->Open();
  return s;
}

// Draws a fresh frame first, then writes the PNG at the current draw scale.
void Write(EditorSession& s, const std::string& file)
{
  s.Host().DrawFrame();
  EXPECT_TRUE(s.Host().WritePNG(PngPath(file), s.UI().GetDrawScale())) << file;
}

// Digest of the pixels under a control's rectangle after a fresh frame. It tells two looks apart
// without relying on fixed pixel values.
uint64_t Area(EditorSession& s, int idx)
{
  s.Host().DrawFrame();
  return AreaDigest(s.Host(), s.Control(idx)->GetRECT());
}

// What a pixel of the picture shows.
enum class Ink
{
  kNeedle, // dark, on the face
  kFace,   // the live face's cream
  kOffFace, // the off face's grey
  kLit,    // a lamp or the clip LED lit
  kUnlit,
};

// Splits ARGB into channels and applies thresholds. For example, r 0xe8 and b 0xa0 count as kFace,
// since r > 0xd8 and r - b = 0x48 > 0x20.
bool Shows(uint32_t argb, Ink ink)
{
  const int r = (argb >> 16) & 0xff, g = (argb >> 8) & 0xff, b = argb & 0xff;
  switch (ink)
  {
    case Ink::kNeedle: return b < 0x60;
    case Ink::kFace: return r > 0xd8 && r - b > 0x20;
    case Ink::kOffFace: return r < 0xc0 && r - b < 0x18 && b > 0x80;
    case Ink::kLit: return r > 0xc0 && r - g > 0x40;
    case Ink::kUnlit: return r < 0x70;
  }
  return false;
}

struct Pixel
{
  float x, y;
  Ink ink;
};

// Editor points: the left needle at frame 19 and at frame 51 (just above the dial's middle),
// the right face's corner, the left lamp and the clip LED.
constexpr Pixel kNeedleAt19{108, 110, Ink::kNeedle}, kNeedleAt51{193, 110, Ink::kNeedle};
// The same editor points as above, each expected to show a different ink.
constexpr Pixel kNoNeedleAt19{108, 110, Ink::kFace}, kOffNoNeedleAt19{108, 110, Ink::kOffFace};
constexpr Pixel kRightLive{300, 70, Ink::kFace}, kRightOffFace{300, 70, Ink::kOffFace};
constexpr Pixel kLampLit{200, 77, Ink::kLit}, kLedLit{303, 290, Ink::kLit}, kLedUnlit{303, 290, Ink::kUnlit};

TEST(MeterRenders, WhatAudioReaches)
{
  struct Shot
  {
    const char* file;
    std::vector<std::string> sets;
    int outputs;
    const char* audio;
    double seconds;
    std::vector<Pixel> pixels;
    const char* dumpLine;
  };
  const Shot shots[] = {
    {"defaults-silent.png", {}, 2, "sine:0", 0.0, {kNoNeedleAt19, kRightLive, kLedUnlit},
     "meters 2 level=-inf held=-inf max=-inf"},
    {"peak-sine-0.5.png", {"Meter Mode=PEAK"}, 2, "sine:0.5", 0.5, {kNeedleAt19, kLedUnlit},
     "meters 2 level=-6.02 held=-6.02 max=-6.02"},
    {"rms-sine-0.25.png", {"Meter Mode=RMS"}, 2, "sine:0.25", 1.0, {kNeedleAt51, kLampLit},
     "control 31 IVTextControlKS 43 137 79 149 hidden=0 disabled=0 value=0 frame=0 text=5.9"},
    {"clip-led-lit.png", {"Clip Ceiling=-6"}, 2, "sine:1", 0.1, {kLedLit},
     "control 19 IBBitmapControlKS 293 280 313 300 hidden=0 disabled=0 value=1 frame=2 text="},
    {"bypass-on.png", {"ByPass Off/On=1", "Meter Mode=PEAK"}, 2, "sine:0.5", 0.5, {kOffNoNeedleAt19, kRightOffFace},
     "control 30 IBBitmapControlKS 25 50 224 180 hidden=0 disabled=0 value=0 frame=1 text="},
    {"mono-out.png", {"Meter Display Mode=Out", "Meter Mode=PEAK"}, 1, "sine:0.5", 0.5,
     {kNeedleAt19, kRightOffFace}, "control 43 IVTextControlKS 263 137 299 149 hidden=0 disabled=0 value=0 frame=0 text=-INF"},
    {"mono-in-out.png", {"Meter Display Mode=In/Out", "Meter Mode=PEAK"}, 1, "sine:0.5", 0.5,
     {kNeedleAt19, kRightLive}, "control 41 IBBitmapControlKS 245 50 444 180 hidden=0 disabled=0 value=0 frame=1 text="},
  };
  for (const Shot& shot : shots)
  {
    SCOPED_TRACE(shot.file);
    ShotSession s;
    std::string error;
    for (const std::string& set : shot.sets) ASSERT_TRUE(s.Set(set, error)) << error;
    s.SetAudio(ShotAudio::Open(shot.audio, 48000.0, error), shot.outputs);
    ASSERT_TRUE(s.OpenEditor());
    ASSERT_TRUE(s.PlayAudio(shot.seconds, error)) << error;
    for (const Pixel& px : shot.pixels)
      EXPECT_TRUE(Shows(s.Pixel(px.x, px.y), px.ink)) << px.x << "," << px.y << std::hex << " " << s.Pixel(px.x, px.y);
    const std::string dump = s.Dump();
    // Appending the newline means the dumped line must end exactly where the expected text ends.
    EXPECT_NE(dump.find(std::string(shot.dumpLine) + "\n"), std::string::npos) << dump;
    EXPECT_TRUE(s.WritePNG(PngPath(shot.file)));
  }
}

// Right lamp 47 follows meter 1 in In mode. At -16.5 it is lit, and after zeroing meter 1 its area
// digest must change.
TEST(MeterRenders, HeldAboveTheLevelAndALitLampAtTwoScales)
{
  for (double scale : {1.0, 2.0})
  {
    auto s = OpenAt(scale);
    s->SetFromHost(kMeter_mode, kMeterVu);
    s->SetFromHost(kMeter_displaymode, kMeterDisplayIn);
    SetMeter(s->Plugin(), 0, LinFromDb(-21.5), LinFromDb(-12), 0.5);
    const double lit = LinFromDb(-16.5);
    SetMeter(s->Plugin(), 1, lit, lit, lit);
    RefreshMeters(*s);
    Write(*s, "held-and-lamp-x" + std::to_string(static_cast<int>(scale)) + ".png");
    EXPECT_EQ(FrameOf(*s, 47), 2);
    const uint64_t lampLit = Area(*s, 47);
    SetMeter(s->Plugin(), 1, 0, 0, 0);
    RefreshMeters(*s);
    EXPECT_NE(Area(*s, 47), lampLit) << "lit and unlit lamps look different";
  }
}

TEST(MeterRenders, Classic)
{
  EditorSession s;
  s.SetFromHost(kSat_mode, 3);
  s.Host().IdleTick();
  // Only the two live faces are shown; both off faces are hidden.
  for (int face : {kLeftFace, kLeftOff, kRightFace, kRightOff})
    EXPECT_EQ(Shown(s, face), face == kLeftFace || face == kRightFace) << face;
  Write(s, "classic.png");
}

TEST(MeterRenders, FiveReferenceKnobs)
{
  EditorSession s;
  const char* names[] = {"peak", "rms", "ebu-ml", "ebu-sl", "vu"};
  // Reference knob for each meter type 0 to 4, in the order of names. For each type, only that
  // type's knob is shown.
  const int knobs[] = {28, 27, 26, 25, 24};
  for (int type = 0; type < 5; ++type)
  {
    s.SetFromHost(kMeter_mode, type);
    Write(s, std::string("reference-") + names[type] + ".png");
    for (int t = 0; t < 5; ++t) EXPECT_EQ(Shown(s, knobs[t]), t == type) << names[type];
  }
}
} // namespace
