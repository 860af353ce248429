/*
 * Draws the editor and its small controls at fixed GUI scales and writes PNGs into the render
 * folder, checking digests where it can. OpenAt sets the scale through the parameter and a
 * preset-recall report before opening. WriteStates runs state callbacks in order on one session,
 * so each state builds on the ones before it. After each state it draws a frame, records an
 * AreaDigest, and copies the area's device pixels into one strip. The tests then require the
 * digests of states to differ, or to match, as the look demands.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "../platform/iplug/graphics/TestPng.h"
#include "EditorFixture.h"
#include "PanelProbe.h"
#include "editor/PopupMenuControls.h"
#include "platform/iplug/graphics/ICornerResizerControl.h"

using namespace iplug::igraphics;

// Pictures of the editor's small controls for a person to open, in the render folder under
// editor-controls/. Each test also checks what it can of them.
namespace
{
const std::string kSuite = "editor-controls";

// Full path of a file under the suite's render folder.
std::string PngPath(const std::string& file) { return RenderDir(kSuite) + "/" + file; }

// The scale is set before Open, so the first window is built at it; WholeEditorAtFourScales
// asserts the draw scale matches.
std::unique_ptr<EditorSession> OpenAt(double scale)
{
  auto s = std::make_unique<EditorSession>(nullptr, false);
  s->Plugin().GetParam(kGUI_scale)->Set(scale);
  s->Host().ReportAll(iplug::kPresetRecall);
  s->Open();
  return s;
}

// Runs each state in turn, draws, and lays the area's pixels side by side into one PNG at the
// editor's scale. Returns a digest per state.
std::vector<uint64_t> WriteStates(EditorSession& s, const IRECT& area, const std::vector<std::function<void()>>& states,
                                  const std::string& file)
{
  const float scale = s.UI().GetDrawScale();
  // Area size in device pixels, truncated; e.g. a 28x28 area at scale 3 gives 84x84, and three
  // states make a strip 3 * (84 + 4) = 264 wide.
  const int w = static_cast<int>(area.W() * scale), h = static_cast<int>(area.H() * scale), gap = 4;
  const int width = static_cast<int>(states.size()) * (w + gap);
  // Pixels never written, such as the 4-column gaps, keep this fill value.
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(h), 0xFFFF00FFu);
  std::vector<uint64_t> digests;
  for (size_t k = 0; k < states.size(); ++k)
  {
    // States are not undone between runs, so the hover state is still in effect when the press
    // state runs.
    states[k]();
    s.Host().DrawFrame();
    digests.push_back(AreaDigest(s.Host(), area));
    // Each device pixel is read at its centre mapped back to editor coordinates: (x + 0.5) / scale
    // - 0.5 from area.L, so at scale 2, x = 0 reads area.L - 0.25.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + k * static_cast<size_t>(w + gap) +
               static_cast<size_t>(x)] = s.Host().ReadPixel(area.L + (static_cast<float>(x) + 0.5f) / scale - 0.5f,
                                                            area.T + (static_cast<float>(y) + 0.5f) / scale - 0.5f);
  }
  // The PNG goes through a temporary stream, and the write is not checked; only the digests are
  // asserted.
  std::ofstream(PngPath(file), std::ios::binary) << EncodePng(width, h, pixels);
  return digests;
}

TEST(EditorControlRenders, WholeEditorAtFourScales)
{
  // Covers 0.5 to 3.0, the limits the resizer drags clamp to.
  for (double scale : {0.5, 1.0, 2.0, 3.0})
  {
    auto s = OpenAt(scale);
    ASSERT_EQ(s->UI().GetDrawScale(), static_cast<float>(scale));
    // The resizer's rectangle stays in editor coordinates whatever the draw scale.
    EXPECT_EQ(s->UI().GetCornerResizer()->GetRECT(), IRECT(452, 434, 468, 450));
    char name[64];
    // "%.1f" gives names such as editor-scale-0.5.png.
    std::snprintf(name, sizeof(name), "editor-scale-%.1f.png", scale);
    ASSERT_TRUE(s->Host().WritePNG(PngPath(name), static_cast<float>(scale)));
  }
}

TEST(EditorControlRenders, ResizerStates)
{
  auto s = OpenAt(3.0);
  EditorSession& e = *s;
  // At the top of the range an outward drag keeps the scale.
  const auto d = WriteStates(e, IRECT(440, 422, 468, 450),
                             {[] {}, [&] { e.Host().Move(460, 442); },
                              [&] {
                                e.Host().Press(460, 442);
                                // The move goes straight to the UI on its thread, so the button
                                // stays held; 1404 x 1350 is the 468 x 450 editor at scale 3.
                                e.Host().OnUIThread([&] { e.UI().OnMouseMove(1404.f, 1350.f, {}); });
                              }},
                             "resizer-idle-hovered-dragging.png");
  EXPECT_TRUE(e.UI().GetResizingInProgress());
  EXPECT_EQ(e.UI().GetDrawScale(), 3.f);
  // Hover must change the look, and dragging must look the same as hover.
  EXPECT_NE(d[0], d[1]);
  EXPECT_EQ(d[1], d[2]);
}

TEST(EditorControlRenders, UpdateButtonStates)
{
  auto s = OpenAt(3.0);
  EditorSession& e = *s;
  const auto d = WriteStates(e, IRECT(450, 0, 468, 32), {[] {}, [&] { e.Host().Move(460, 16); }},
                             "update-idle-hovered.png");
  EXPECT_NE(d[0], d[1]);
}

TEST(EditorControlRenders, SelectorValueStrips)
{
  auto s = OpenAt(2.0);
  EditorSession& e = *s;
  struct Strip
  {
    int param, values, idx;
    const char* file;
  };
  for (const Strip& strip :
       {Strip{kSat_ProcMode, 5, 54, "placement-values.png"}, Strip{kSat_mode, 4, 55, "mode-values.png"}})
  {
    std::vector<std::function<void()>> states;
    // strip and v are copied into each callback, while e is taken by reference, so each state sets
    // the parameter to its own value.
    for (int v = 0; v < strip.values; ++v) states.push_back([&e, strip, v] { e.SetFromHost(strip.param, v); });
    const auto d = WriteStates(e, e.Control(strip.idx)->GetRECT(), states, strip.file);
    // Every pair of values must draw differently.
    for (size_t a = 0; a < d.size(); ++a)
      for (size_t b = a + 1; b < d.size(); ++b) EXPECT_NE(d[a], d[b]) << strip.file << " " << a << " " << b;
  }
}

TEST(EditorControlRenders, MeterTypeTexts)
{
  auto s = OpenAt(2.0);
  EditorSession& e = *s;
  std::vector<std::function<void()>> states;
  for (int v = 0; v < 5; ++v) states.push_back([&e, v] { e.SetFromHost(kMeter_mode, v); });
  // Wide enough for the longer names, which overflow the 40-pixel box to both sides.
  const IRECT r = e.Control(33)->GetRECT();
  // Widened by 16 on each side and 2 above and below.
  const auto d = WriteStates(e, IRECT(r.L - 16.f, r.T - 2.f, r.R + 16.f, r.B + 2.f), states, "meter-type-texts.png");
  for (size_t a = 0; a < d.size(); ++a)
    for (size_t b = a + 1; b < d.size(); ++b) EXPECT_NE(d[a], d[b]) << a << " " << b;
}

TEST(EditorControlRenders, MenusOpenWithANonDefaultItemChecked)
{
  struct Menu
  {
    int param;
    double value;
    float x, y;
    const char* file;
  };
  // Each menu is opened with a non-default value (3, 2 and 4) checked.
  for (const Menu& m : {Menu{kSat_ProcMode, 3, 187, 274, "menu-placement.png"},
                        Menu{kSat_mode, 2, 154, 322, "menu-mode.png"},
                        Menu{kMeter_mode, 4, 346, 133, "menu-meter-type.png"}})
  {
    // A fresh session for each menu, so no menu is left open from the previous one.
    auto s = OpenAt(2.0);
    s->SetFromHost(m.param, m.value);
    s->Host().DrawFrame();
    const uint64_t closed = AreaDigest(s->Host(), IRECT(0, 0, 468, 450));
    s->Host().Click(m.x, m.y);
    s->Host().DrawFrame();
    const auto items = OpenMenuItems(s->UI());
    // The item count must exceed the value before it is used as an index.
    ASSERT_GT(items.size(), static_cast<size_t>(m.value));
    EXPECT_TRUE(items[static_cast<size_t>(m.value)].second);
    // The open menu must change the whole-editor picture.
    EXPECT_NE(AreaDigest(s->Host(), IRECT(0, 0, 468, 450)), closed);
    ASSERT_TRUE(s->Host().WritePNG(PngPath(m.file), 2.f));
  }
}
} // namespace
