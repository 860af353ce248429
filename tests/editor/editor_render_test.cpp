/*
 * Renders the editor at each GUI scale and compares it pixel by pixel with a reference that holds
 * only the same bitmaps at their expected frames. It also writes PNGs of the default and the
 * changed editor, and draws a contact sheet of every bitmap frame for people to inspect.
 * FramesAlone replaces the layout with bare IBBitmapControlKS controls taken from Probes, and
 * Region draws a frame and reads the back buffer under an editor rectangle. Each probe's region
 * must equal the reference and differ from a copy shifted by one frame, so a probe passes only
 * when the exact frame shows.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "EditorFixture.h"
#include "editor/IBBitmapControlKS.h"
#include "editor/LayoutTable.h"
#include "editor/TextStyles.h"
#include "resources/EmbeddedResources.h"

using namespace iplug::igraphics;

namespace
{
struct ScaleCase
{
  float scale;
  int width, height;
};

// Each size is 468x450 times the scale, so 1.5 gives 702x675. The size is checked against both the
// window and the written PNG's header.
const ScaleCase kScales[] = {{0.5f, 234, 225}, {1.f, 468, 450}, {1.5f, 702, 675}, {2.f, 936, 900}, {3.f, 1404, 1350}};

std::string ScaleName(float scale)
{
  char buf[16];
  // "%.1f" gives names such as "0.5" and "3.0" for the file names.
  std::snprintf(buf, sizeof(buf), "%.1f", scale);
  return buf;
}

// Width and height from a PNG file's header.
std::pair<int, int> PngSize(const std::string& path)
{
  std::ifstream f(path, std::ios::binary);
  unsigned char h[24] = {};
  f.read(reinterpret_cast<char*>(h), sizeof(h));
  // Reads big-endian 32-bit values. In a PNG, the width sits at byte 16 and the height at byte 20,
  // after the 8-byte signature and the IHDR chunk's length and type. A short or missing file
  // leaves the zeroed bytes in place, giving (0, 0), which no case expects.
  const auto be = [&](int at) { return (h[at] << 24) | (h[at + 1] << 16) | (h[at + 2] << 8) | h[at + 3]; };
  return {be(16), be(20)};
}

// One probe: a control's region and the bitmap frames it must show there at the defaults.
struct Probe
{
  const char* what;
  IRECT region; // what the editor must show as the bitmap alone
  std::vector<std::pair<layout::RadioButton, int>> frames; // bitmap at its place, 1-based frame
};

// Builds a bitmap placement from an editor position, a file name and the bitmap's frame count.
layout::RadioButton At(float x, float y, const char* name, int n) { return {{x, y}, {name, n}}; }

const std::vector<Probe>& Probes()
{
  // Frames are 1-based. The input trim's frame 51 of 101 is its middle, and the ceiling's frame
  // 101 is its last. The link region starts 5 px below its bitmap, so only part of that bitmap is
  // compared.
  static const std::vector<Probe> probes = {
    {"background", IRECT(0, 30, 24, 170), {{At(0, 0, "BG_default.png", 1), 1}}},
    {"clip ceiling 18", IRECT(247, 269, 289, 311), {{At(247, 269, "knob_small_white.png", 101), 101}}},
    {"input trim 20", IRECT(33, 192, 63, 222), {{At(33, 192, "knob_small_red.png", 101), 51}}},
    {"output trim 21", IRECT(403, 192, 433, 222), {{At(403, 192, "knob_small_blue.png", 101), 51}}},
    {"stages 56", IRECT(45, 362, 99, 416), {{At(45, 362, "knob_sat_stage.png", 5), 1}}},
    {"fluctuation 57", IRECT(137, 362, 191, 416), {{At(137, 362, "knob_med_black.png", 51), 1}}},
    {"odd 58", IRECT(269, 362, 323, 416), {{At(269, 362, "knob_med_blue.png", 51), 1}}},
    {"even 59", IRECT(361, 362, 415, 416), {{At(361, 362, "knob_med_red.png", 51), 1}}},
    {"mix 60", IRECT(372, 198, 396, 222), {{At(372, 198, "knob_mini_black.png", 101), 101}}},
    {"bypass 14", IRECT(403, 274, 455, 306), {{At(403, 274, "button_bypass.png", 2), 1}}},
    {"in place 15", IRECT(217, 202, 250, 223), {{At(217, 202, "button_mon_stereomono.png", 2), 1}}},
    {"clip 17", IRECT(242, 243, 261, 264), {{At(242, 243, "button_onoff.png", 2), 1}}},
    {"link 22", IRECT(67, 180, 84, 190), {{At(67, 175, "button_link.png", 2), 1}}},
    {"saturation 53", IRECT(14, 259, 33, 280), {{At(14, 259, "button_onoff.png", 2), 1}}},
    {"clip LED 19", IRECT(293, 280, 313, 300), {{At(293, 280, "lamp_clip.png", 2), 1}}},
    {"oversampling 13",
     IRECT(329, 257, 381, 321),
     {{At(329, 257, "button_2xOS.png", 2), 1}, {At(329, 289, "button_2xOS1.png", 2), 1}}},
    {"monitor 16",
     IRECT(258, 180, 369, 223),
     {{At(258, 179, "button_mon_mode.png", 2), 2},
      {At(281, 179, "button_mon_mode.png", 2), 1},
      {At(304, 179, "button_mon_mode.png", 2), 1},
      {At(327, 179, "button_mon_mode.png", 2), 1},
      {At(350, 179, "button_mon_mode.png", 2), 1}}},
    {"meter display 23",
     IRECT(86, 180, 170, 226),
     {{At(86, 180, "button_meter.png", 2), 1}, {At(117, 180, "button_meter.png", 2), 2},
      {At(148, 180, "button_meter.png", 2), 1}}},
  };
  return probes;
}

// The window pixels of an editor region.
std::vector<uint32_t> Region(EditorSession& s, const IRECT& r)
{
  std::vector<uint32_t> out;
  // Drawing first makes the back buffer reflect the current state.
  s.Host().DrawFrame();
  s.Host().OnUIThread([&] {
    const BackBufferView b = s.UI().GetBackBuffer();
    const float k = s.UI().GetDrawScale();
    // Scales editor coordinates to window pixels. At scale 2, the input trim region (33, 192, 63,
    // 222) covers pixels 66 to 126 across and 384 to 444 down. Each pixel is 4 bytes read at the
    // buffer's stride, and the loops stop at the buffer's edge.
    const IRECT w = r.GetScaled(k).GetPixelAligned();
    for (int y = static_cast<int>(w.T); y < static_cast<int>(w.B) && y < b.height; ++y)
      for (int x = static_cast<int>(w.L); x < static_cast<int>(w.R) && x < b.width; ++x)
        out.push_back(*reinterpret_cast<const uint32_t*>(b.data + y * b.stride + x * 4));
  });
  return out;
}

// A session showing the background and the probes' bitmaps alone, each at its frame + shift.
std::unique_ptr<EditorSession> FramesAlone(float scale, int shift)
{
  auto s = std::make_unique<EditorSession>(nullptr, false);
  s->SetGUIScale(scale);
  s->Plugin().mLayoutFunc = [shift](IGraphics* g) {
    // If controls already exist, nothing is attached, so a repeated layout call does not add them
    // twice.
    if (g->NControls() > 0) return;
    for (const Probe& p : Probes())
      for (const auto& [place, frame] : p.frames)
      {
        const IBitmap b = g->LoadBitmap(place.bitmap.name, place.bitmap.frames);
        auto* c = new IBBitmapControlKS(place.at.x, place.at.y, b);
        const int n = b.N();
        int f = frame;
        // The shift moves forward unless that would pass the last frame, in which case it moves
        // back. With shift 1, frame 101 of 101 becomes 100 and frame 1 becomes 2, while
        // single-frame bitmaps are never shifted.
        if (n > 1 && shift != 0) f = frame + shift <= n ? frame + shift : frame - shift;
        // Frame f of n maps to (f-1)/(n-1), so frame 51 of 101 gives 0.5.
        c->SetValue(n > 1 ? static_cast<double>(f - 1) / (n - 1) : 0.0);
        g->AttachControl(c);
      }
  };
  s->Open();
  return s;
}

class EditorRender : public ::testing::TestWithParam<ScaleCase>
{
};

TEST_P(EditorRender, DefaultFramesAtEveryScale)
{
  const ScaleCase sc = GetParam();
  EditorSession editor(nullptr, false);
  editor.SetGUIScale(sc.scale);
  editor.Open();
  // The size is asserted first, so a wrongly sized window stops the test before any pixels are
  // compared.
  ASSERT_EQ(editor.UI().WindowWidth(), sc.width);
  ASSERT_EQ(editor.UI().WindowHeight(), sc.height);

  const std::string path = RenderDir("editor") + "/default@" + ScaleName(sc.scale) + ".png";
  ASSERT_TRUE(editor.Host().WritePNG(path, sc.scale));
  EXPECT_EQ(PngSize(path), std::make_pair(sc.width, sc.height));

  // There are two references: one at the exact frames and one shifted by one frame.
  auto alone = FramesAlone(sc.scale, 0);
  auto neighbour = FramesAlone(sc.scale, 1);
  for (const Probe& p : Probes())
  {
    SCOPED_TRACE(p.what);
    const auto shown = Region(editor, p.region);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown, Region(*alone, p.region));
    // The background has one frame, so its shifted copy is identical and the inequality would
    // always fail.
    if (std::string(p.what) != "background")
    {
      EXPECT_NE(shown, Region(*neighbour, p.region));
    }
  }
}

TEST_P(EditorRender, AfterChangesAndHover)
{
  const ScaleCase sc = GetParam();
  EditorSession s(nullptr, false);
  s.SetGUIScale(sc.scale);
  s.Open();
  // Each Approach keeps the click from pairing with the previous one. The clicks on "4x" and
  // bypass are checked below as oversampling 2 and bypass 1.
  s.Approach(355, 305); // "4x"
  s.Host().Click(355, 305);
  s.Approach(429, 290); // bypass
  s.Host().Click(429, 290);
  s.SetFromHost(kSat_stages, 3);
  s.SetFromHost(kProc_mix, 50);
  // A plain Move with no click leaves the pointer hovering over the input trim for the drawn
  // frame.
  s.Host().Move(48, 207); // over the input trim
  s.Host().DrawFrame();
  EXPECT_EQ(s.Plain(kProc_oversampling), 2);
  EXPECT_EQ(s.Plain(kProc_bypass), 1);
  const std::string path = RenderDir("editor") + "/changed@" + ScaleName(sc.scale) + ".png";
  ASSERT_TRUE(s.Host().WritePNG(path, sc.scale));
  EXPECT_EQ(PngSize(path), std::make_pair(sc.width, sc.height));
}

INSTANTIATE_TEST_SUITE_P(Scales, EditorRender, ::testing::ValuesIn(kScales),
                         [](const auto& info) { return "x" + std::to_string(static_cast<int>(info.param.scale * 10)); });

// Lets gtest print a case by its scale in failure messages.
void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.scale; }

// Every frame of every bitmap the editor asks for, labelled, for people to look at.
class ContactSheet : public IControl
{
public:
  static constexpr float kWidth = 1200.f;
  static constexpr int kHeight = 4300;

  ContactSheet() : IControl(IRECT(0, 0, kWidth, static_cast<float>(kHeight))) {}

  // Lays the sheet out; with g draws it. Returns the height used.
  float Layout(IGraphics* g) const
  {
    const IText title(12.f, COLOR_WHITE, kFontVerdanaBold, EAlign::Near, EVAlign::Middle);
    const IText number(9.f, IColor(255, 200, 200, 200), kFontVerdana, EAlign::Center, EVAlign::Middle);
    float y = 4.f;
    for (const auto& [name, frames] : kBitmaps)
    {
      const IBitmap b = mUI->LoadBitmap(name, frames);
      if (g) g->DrawText(title, (std::string(name) + "  (" + std::to_string(frames) + ")").c_str(), IRECT(4, y, kWidth, y + 16));
      y += 18.f;
      // Big frames at half size so the needles fit.
      const float k = b.FW() > 120 ? 0.5f : 1.f;
      // A cell is at least 28 px plus a 4 px gap wide, with 14 px below the frame for its number.
      // A 30 px knob gives cells 34 px wide.
      const float cw = std::max(b.FW() * k, 28.f) + 4.f, ch = b.FH() * k + 14.f;
      float x = 4.f;
      for (int f = 1; f <= frames; ++f)
      {
        // Starts a new row when the next cell would run past the sheet's width.
        if (x + cw > kWidth)
        {
          x = 4.f;
          y += ch;
        }
        if (g)
        {
          g->DrawBitmap(b, IRECT(x, y, x + b.FW() * k, y + b.FH() * k), f);
          g->DrawText(number, std::to_string(f).c_str(), IRECT(x, y + b.FH() * k, x + cw - 4.f, y + ch));
        }
        x += cw;
      }
      y += ch + 6.f;
    }
    return y;
  }

  void Paint(IGraphics& g) override
  {
    g.FillRect(IColor(255, 48, 48, 52), GetRECT());
    Layout(&g);
  }

  // Must be set before Layout runs, because even the measuring pass loads bitmaps through it.
  IGraphics* mUI = nullptr;

  static constexpr std::pair<const char*, int> kBitmaps[] = {
    {"BG_default.png", 1},        {"button_previous.png", 2},  {"button_next.png", 2},     {"pluginmenu.png", 2},
    {"iconupdateavailable.png", 2}, {"button_2xOS.png", 2},    {"button_2xOS1.png", 2},    {"button_bypass.png", 2},
    {"button_mon_stereomono.png", 2}, {"button_mon_mode.png", 2}, {"button_onoff.png", 2}, {"knob_small_white.png", 101},
    {"lamp_clip.png", 2},         {"knob_small_red.png", 101}, {"knob_small_blue.png", 101}, {"button_link.png", 2},
    {"button_meter.png", 2},      {"knob_mini_black.png", 101}, {"VUbase.png", 1},        {"VU_off.png", 1},
    {"lamp_vu.png", 2},           {"VUneedle1.png", 51},       {"VUneedle.png", 51},       {"VUglass.png", 1},
    {"drop_chmode.png", 5},       {"drop_sat_tube.png", 4},    {"knob_sat_stage.png", 5},  {"knob_med_black.png", 51},
    {"knob_med_blue.png", 51},    {"knob_med_red.png", 51},    {"button_resize.png", 2},
  };
};

TEST(EditorContactSheet, EveryFrameOfEveryBitmap)
{
  // Fails the build if the list's entry count changes from 31.
  static_assert(std::size(ContactSheet::kBitmaps) == 31);
  EditorSession s(nullptr, false);
  Ombrelnogpu& p = s.Plugin();
  // Replaces the graphics so the window is exactly sheet-sized at scale 1.
  p.mMakeGraphicsFunc = [&p] {
    return new IGraphics(p, static_cast<int>(ContactSheet::kWidth), ContactSheet::kHeight, 60, 1.f,
                         &ombrelnogpu::EmbeddedResources());
  };
  p.mLayoutFunc = [](IGraphics* g) {
    // Attaches the sheet only once, however often the layout runs.
    if (g->NControls() > 0) return;
    g->LoadFont(kFontVerdana, "verdana.ttf");
    g->LoadFont(kFontVerdanaBold, "verdanab.ttf");
    auto* sheet = new ContactSheet;
    sheet->mUI = g;
    g->AttachControl(sheet);
  };
  s.Open();
  float used = 0.f;
  // Measures on the UI thread, where the sheet's bitmaps are loaded.
  s.Host().OnUIThread([&] { used = static_cast<ContactSheet*>(s.UI().GetControl(0))->Layout(nullptr); });
  ASSERT_LE(used, static_cast<float>(ContactSheet::kHeight));
  for (float scale : {1.f, 2.f})
  {
    const std::string path = RenderDir("editor") + "/contact-sheet@" + ScaleName(scale) + ".png";
    ASSERT_TRUE(s.Host().WritePNG(path, scale));
    // Only the width is checked, as kWidth times the scale: 2400 at scale 2.
    EXPECT_EQ(PngSize(path).first, static_cast<int>(ContactSheet::kWidth * scale));
  }
}
} // namespace
