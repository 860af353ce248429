/*
 * Tests the corner resizer in two settings. Through a full EditorSession, each gesture (open,
 * drag, double click on the grip, reopen) is checked for the scale actions sent, the resulting GUI
 * scale, draw scale and window size, and the scale values the host was told. On a bare IGraphics
 * with an ActionRecorder delegate, IBCornerResizerControlKS is checked for how a press switches
 * its mode and which of its four action ids it sends. The last test follows the grip's pixels and
 * cursor through hover, drag and release.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "EditorFixture.h"
#include "editor/IBCornerResizerControlKS.h"
#include "platform/iplug/graphics/IGEditorDelegate.h"
#include "resources/EmbeddedResources.h"

using namespace iplug::igraphics;

namespace
{
// The 16x16 square in the bottom-right corner of the 468x450 editor; the grip point is its centre.
constexpr IRECT kCorner{452.f, 434.f, 468.f, 450.f};
constexpr float kGripX = 460.f, kGripY = 442.f;

// GUI Scale from a saved and reloaded state, as a host reopening a project gives it.
void ScaleFromState(EditorSession& s, double scale)
{
  // Set, then a SaveState/RestoreState round trip, so the scale is the one the state gives back
  // (six decimals, as the inexact-scale test shows).
  s.Plugin().GetParam(kGUI_scale)->Set(scale);
  const iplug::IByteChunk chunk = s.Host().SaveState();
  s.Host().RestoreState(chunk);
}

// A press on the grip, then moves to window points (each applied by a frame), then the release.
void DragGrip(EditorSession& s, const std::vector<std::pair<float, float>>& windowPoints)
{
  s.Host().Press(kGripX, kGripY);
  for (const auto& [x, y] : windowPoints)
  {
    s.Host().OnUIThread([&] { s.UI().OnMouseMove(x, y, {}); });
    s.Host().DrawFrame();
  }
  // back() needs a non-empty list; every caller passes at least one point.
  const auto last = windowPoints.back();
  s.Host().OnUIThread([&] { s.UI().OnMouseUp(last.first, last.second, {}); });
}

struct ResizeCase
{
  const char* name;
  double startScale;
  bool startOpen;
  std::function<void(EditorSession&)> gesture;
  // Expected count of kAct_guiscalefromeditor; sent42 counts kAct_guiscalereset.
  int sent41;
  int sent42;
  // Expected GUI scale; 0 means keep the restored one. A windowW or windowH of 0 means derive it
  // with WindowPixels.
  double guiScale;
  int windowW;
  int windowH;
  std::vector<double> hostTold; // GUI Scale values the host was told, in order
};

class ResizerScenario : public ::testing::TestWithParam<ResizeCase>
{
};

TEST_P(ResizerScenario, ActionsScaleAndHost)
{
  const ResizeCase& c = GetParam();
  EditorSession s(nullptr, false);
  // 1.0 is the default, so only other start scales go through a state round trip.
  if (c.startScale != 1.0) ScaleFromState(s, c.startScale);
  // Read before Open, so the check below can require opening to leave it unchanged.
  const double restored = s.Plain(kGUI_scale);
  if (c.startOpen) s.Open();
  // Records from setup and opening are dropped, so the counts below cover only the gesture. Open
  // cases start closed and count the open itself.
  s.ClearRecords();

  c.gesture(s);
  // An idle tick and a frame let work that is left until later finish before the checks.
  s.Host().IdleTick();
  s.Host().DrawFrame();

  EXPECT_EQ(s.Plugin().CountUI(kAct_guiscalefromeditor), c.sent41);
  EXPECT_EQ(s.Plugin().CountUI(kAct_guiscalereset), c.sent42);
  // 0 stands for "the scale the state brought, unchanged".
  const double expectedScale = c.guiScale > 0.0 ? c.guiScale : restored;
  EXPECT_EQ(s.Plain(kGUI_scale), expectedScale);
  EXPECT_EQ(s.UI().GetDrawScale(), static_cast<float>(expectedScale));
  // E.g. 1.5 gives 702 x 675, which is 468 and 450 times 1.5.
  EXPECT_EQ(s.UI().WindowWidth(), c.windowW > 0 ? c.windowW : IGraphics::WindowPixels(468, s.UI().GetDrawScale()));
  EXPECT_EQ(s.UI().WindowHeight(), c.windowH > 0 ? c.windowH : IGraphics::WindowPixels(450, s.UI().GetDrawScale()));
  EXPECT_EQ(s.Host().Window()->Width(), s.UI().WindowWidth());
  EXPECT_EQ(s.HostInforms(kGUI_scale), c.hostTold);
  ASSERT_NE(s.UI().GetCornerResizer(), nullptr);
  // Both the target and the drawn rectangle stay at kCorner in editor coordinates at every scale.
  EXPECT_EQ(s.UI().GetCornerResizer()->GetTargetRECT(), kCorner);
  EXPECT_EQ(s.UI().GetCornerResizer()->GetRECT(), kCorner);
}

void Open(EditorSession& s) { s.Host().OpenEditor(); }
// Two moves of 234 and 468 to the right; the table expects the host to be told 1.5 and then 2.0.
void DragTo2(EditorSession& s) { DragGrip(s, {{kGripX + 234.f, kGripY}, {kGripX + 468.f, kGripY}}); }
// Far outside either way, so the scale clamps to 3.0 here and to 0.5 in DragPastBottom.
void DragPastTop(EditorSession& s) { DragGrip(s, {{kGripX + 2000.f, kGripY + 2000.f}}); }
void DragPastBottom(EditorSession& s) { DragGrip(s, {{kGripX - 1000.f, kGripY - 1000.f}}); }
void DoubleClickGrip(EditorSession& s) { s.Host().DoubleClick(kGripX, kGripY); }
void Reopen(EditorSession& s)
{
  s.Host().CloseEditor();
  s.Host().OpenEditor();
}

INSTANTIATE_TEST_SUITE_P(
  Gestures, ResizerScenario,
  ::testing::Values(ResizeCase{"OpenAt1", 1.0, false, Open, 1, 0, 1.0, 468, 450, {}},
                    ResizeCase{"OpenAt1_5", 1.5, false, Open, 1, 0, 1.5, 702, 675, {}},
                    // Not exact in single precision: opening must not move it by a rounding step.
                    ResizeCase{"OpenAtInexactScale", 1.2345678, false, Open, 1, 0, 0.0, 0, 0, {}},
                    ResizeCase{"DragTo2", 1.0, true, DragTo2, 2, 0, 2.0, 936, 900, {1.5, 2.0}},
                    ResizeCase{"DragPastUpperLimit", 1.0, true, DragPastTop, 1, 0, 3.0, 1404, 1350, {3.0}},
                    ResizeCase{"DragPastLowerLimit", 1.0, true, DragPastBottom, 1, 0, 0.5, 234, 225, {0.5}},
                    ResizeCase{"DoubleClickAt2", 2.0, true, DoubleClickGrip, 1, 1, 1.0, 468, 450, {1.0}},
                    ResizeCase{"DoubleClickAt1", 1.0, true, DoubleClickGrip, 0, 1, 1.0, 468, 450, {}},
                    ResizeCase{"ReopenAt2", 2.0, true, Reopen, 1, 0, 2.0, 936, 900, {}}),
  [](const auto& info) { return std::string(info.param.name); });

// The state turns 1.2345678 into 1.234568, and that value has no exact float form, which is why
// OpenAtInexactScale expects no change.
TEST(ResizerScenario, InexactScaleFromStateIsTheSixDecimalValue)
{
  EditorSession s(nullptr, false);
  ScaleFromState(s, 1.2345678);
  EXPECT_DOUBLE_EQ(s.Plain(kGUI_scale), 1.234568);
  EXPECT_NE(static_cast<double>(static_cast<float>(1.234568)), 1.234568);
}

// A resizer on its own graphics object, with a delegate that records the actions it gets.
class ActionRecorder : public IGEditorDelegate
{
public:
  // Records each action id in the order it arrives.
  void SendActionFromUI(int id) override { sent.push_back(id); }
  std::vector<int> sent;
};

struct ModeCase
{
  const char* name;
  // Last constructor argument of IBCornerResizerControlKS; the table uses -1, 0, 1 and 2.
  int resizeMode;
  bool ctrl;
  EUIResizerMode start;
  // Mode expected after a press with the case's ctrl state.
  EUIResizerMode afterPress;
  std::vector<int> doubleClickSends;
  std::vector<int> resizeSends;
};

class ResizerModes : public ::testing::TestWithParam<ModeCase>
{
};

TEST_P(ResizerModes, ModeAndActions)
{
  const ModeCase& c = GetParam();
  ActionRecorder dlg;
  // Holds the delegate's editor lock for the whole test.
  IGEditorDelegate::EditorLock lock(dlg);
  IGraphics g(dlg, 468, 450, 60, 1.f, &ombrelnogpu::EmbeddedResources());
  const IBitmap bitmap = g.LoadBitmap("button_resize.png", 2);
  // Ids 101 to 104; the table shows 101 on a resize in Size mode, 102 on a double click in Size
  // mode, 103 and 104 the same for Scale mode.
  g.AttachCornerResizer(new IBCornerResizerControlKS(g.GetBounds(), bitmap, 101, 102, 103, 104, c.resizeMode),
                        c.start, false);
  // Attaching reports the scale once, in the mode it was attached with.
  EXPECT_EQ(dlg.sent.size(), c.resizeMode >= 0 ? 1u : 0u);
  dlg.sent.clear();

  IMouseMod mod;
  mod.C = c.ctrl;
  // A single press switches the mode and starts resizing, but sends nothing on release.
  g.OnMouseDown(kGripX, kGripY, mod, 10.0);
  EXPECT_EQ(g.GetResizerMode(), c.afterPress);
  EXPECT_TRUE(g.GetResizingInProgress());
  g.OnMouseUp(kGripX, kGripY, mod);
  EXPECT_TRUE(dlg.sent.empty());

  // The mode goes back to the start, so the double click begins from the same state as the single
  // press.
  g.SetResizerMode(c.start);
  // 0.1 after the first press, so this counts as a double click.
  g.OnMouseDown(kGripX, kGripY, mod, 10.1);
  g.OnMouseUp(kGripX, kGripY, mod);
  EXPECT_EQ(g.GetResizerMode(), c.afterPress);
  EXPECT_EQ(dlg.sent, c.doubleClickSends);
  // The resizer's own double click would have gone back to the initial size and scale.
  EXPECT_EQ(g.GetDrawScale(), 1.f);

  dlg.sent.clear();
  // A resize to scale 1.5 sends the resize id for the mode the press left.
  g.Resize(468, 450, 1.5f);
  EXPECT_EQ(dlg.sent, c.resizeSends);
  EXPECT_EQ(g.GetCornerResizer()->GetRECT(), kCorner);
}

using M = EUIResizerMode;
INSTANTIATE_TEST_SUITE_P(Modes, ResizerModes,
                         ::testing::Values(ModeCase{"CtrlScales", 0, true, M::Size, M::Scale, {104}, {103}},
                                           ModeCase{"NoCtrlSizes", 0, false, M::Scale, M::Size, {102}, {101}},
                                           ModeCase{"AlwaysSize", 1, false, M::Scale, M::Size, {102}, {101}},
                                           ModeCase{"AlwaysScale", 2, true, M::Size, M::Scale, {104}, {103}},
                                           ModeCase{"Off", -1, true, M::Size, M::Size, {}, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ResizerModes, MinusOneIsSentAsItIs)
{
  ActionRecorder dlg;
  IGEditorDelegate::EditorLock lock(dlg);
  IGraphics g(dlg, 468, 450, 60, 1.f, &ombrelnogpu::EmbeddedResources());
  g.AttachCornerResizer(new IBCornerResizerControlKS(g.GetBounds(), g.LoadBitmap("button_resize.png", 2), -1, -1, -1,
                                                     -1, 1),
                        M::Size, false);
  // Two presses 0.1 apart make a double click; sent is never cleared, so the expected list is the
  // report from attaching plus the double click, each sent as -1.
  g.OnMouseDown(kGripX, kGripY, {}, 1.0);
  g.OnMouseUp(kGripX, kGripY, {});
  g.OnMouseDown(kGripX, kGripY, {}, 1.1);
  g.OnMouseUp(kGripX, kGripY, {});
  EXPECT_EQ(dlg.sent, (std::vector<int>{-1, -1}));
}

TEST(ResizerLook, FramesAndCursorThroughAGesture)
{
  EditorSession s;
  // Draws a frame, then reads the pixel at the grip centre.
  auto probe = [&] {
    s.Host().DrawFrame();
    return s.Host().ReadPixel(kGripX, kGripY);
  };
  auto cursor = [&] { return s.Host().Window()->Cursor(); };
  const uint32_t idle = probe();

  s.Host().Move(kGripX, kGripY);
  const uint32_t hovered = probe();
  EXPECT_NE(hovered, idle);
  EXPECT_EQ(cursor(), ECursor::SizeNWSE);

  // Far left of the square and a little lower: the scale rounds back to 1, the pointer is out.
  s.Host().Press(kGripX, kGripY);
  s.Host().OnUIThread([&] { s.UI().OnMouseMove(260.f, 444.f, {}); });
  // While the button is held the grip keeps its hovered look, even with the pointer away from it.
  EXPECT_EQ(probe(), hovered);
  EXPECT_EQ(s.UI().GetDrawScale(), 1.f);
  s.Host().Release(260.f, 444.f);
  s.Host().Move(260.f, 444.f);
  // After release and a move away, the grip goes back to idle and the cursor to the arrow.
  EXPECT_EQ(probe(), idle);
  EXPECT_EQ(cursor(), ECursor::Arrow);
}
} // namespace
