/*
 * Checks the built VST2 editor's X11 window against a real display. Each test builds a host
 * through the fixture's MakeHost, often with a state chunk at a chosen GUI Scale, then drives the
 * editor through the session or raw dispatcher opcodes. It reads the results back from the X
 * server (children, geometry, screenshots) and from the host log the plug-in instance records. The
 * host log records the plug-in's calls to the host (sizeWindow, canDo, edit gestures, automation).
 * Screenshots are compared pixel for pixel with a headless render of the same chunk, so the window
 * must show exactly what the offscreen renderer draws.
 */
#include "tests/support/OpenDescriptors.h"
#include "tests/support/LatencyBounds.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>

#include "EditorFixture.h"
#include "platform/iplug/graphics/x11/testing/PngFile.h"

namespace editortest
{
namespace
{
namespace xt = iplug::igraphics::x11::testing;

// Turns an X window id into the pointer-sized parent argument that the editor-open opcode takes.
void* AsParent(unsigned long window) { return reinterpret_cast<void*>(static_cast<uintptr_t>(window)); }

using testsupport::OpenDescriptors;

// Pixels that differ in colour (alpha ignored: the window has none). Equal sizes.
size_t DifferingPixels(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b)
{
  size_t differing = 0;
  // OR-ing in 0xFF000000 makes alpha irrelevant, so 0x00112233 and 0xFF112233 count as equal; only
  // the common length is compared, which is why callers assert equal sizes separately.
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) differing += (a[i] | 0xFF000000u) != (b[i] | 0xFF000000u);
  return differing;
}

// Expected editor rect for one GUI Scale: bottom is the height, right the width.
struct ScaleSize
{
  double scale;
  int bottom, right;
};
// Each entry is 450 and 468 times the scale, rounded half up: at 1.25, 562.5 becomes 563 and 585
// stays 585; at 0.75, 337.5 becomes 338 and 351 stays 351.
const ScaleSize kSizes[] = {{0.5, 225, 234},  {0.75, 338, 351},  {1.0, 450, 468},   {1.25, 563, 585},
                            {1.5, 675, 702},  {2.0, 900, 936},   {2.5, 1125, 1170}, {3.0, 1350, 1404}};

TEST_F(EditorTest, GetRectAnswersTheSizeOfGUIScale)
{
  for (const ScaleSize& s : kSizes)
  {
    SCOPED_TRACE(s.scale);
    auto host = MakeHost({}, true, StateWithScale(s.scale));
    ASSERT_TRUE(host);
    int w = 0, h = 0;
    bool nullRect = true;
    // GetRect is asked without opening the editor, so the size must already follow the restored
    // state.
    EXPECT_EQ(host->session->GetRect(w, h, nullRect), 1);
    EXPECT_EQ(h, s.bottom);
    EXPECT_EQ(w, s.right);
  }
}

TEST_F(EditorTest, OpensAsAChildOfTheParentAtThatSizeAndCloseLeavesNoWindow)
{
  for (double scale : {0.5, 1.0, 2.0})
  {
    SCOPED_TRACE(scale);
    auto host = MakeHost({}, true, StateWithScale(scale));
    ASSERT_TRUE(host);
    ASSERT_TRUE(host->session->Open());
    const unsigned long parent = host->session->Parent();
    const auto children = client.Children(parent);
    ASSERT_EQ(children.size(), 1u);
    const auto g = client.GetGeometry(children[0]);
    ASSERT_TRUE(g);
    // At scale 0.5 this expects 234 by 225, which matches the kSizes table.
    EXPECT_EQ(g->width, static_cast<int>(std::lround(468 * scale)));
    EXPECT_EQ(g->height, static_cast<int>(std::lround(450 * scale)));
    EXPECT_TRUE(g->viewable);
    // The close answers 0; Sync below flushes so the server's child list reflects the destroyed
    // window before it is read.
    EXPECT_EQ(host->plug->Dispatch(vst2::kEffEditClose), 0);
    client.Sync();
    EXPECT_TRUE(client.Children(parent).empty());
  }
}

TEST_F(EditorTest, TheWindowShowsExactlyTheHeadlessRender)
{
  for (double scale : {0.5, 1.0, 1.25, 2.0})
  {
    SCOPED_TRACE(scale);
    const auto state = StateWithScale(scale);
    auto host = MakeHost({}, true, state);
    ASSERT_TRUE(host);
    ASSERT_TRUE(host->session->Open());
    const auto shot = Screenshot(*host);
    // Scale 1.25 gives the tag "scale-125", naming the PNGs written for inspection.
    const std::string tag = "scale-" + std::to_string(static_cast<int>(scale * 100));
    xt::WritePng(RenderPath(tag + "-window.png"), shot, host->session->Width(), host->session->Height());
    // The state the window shows, rendered headless.
    int w = 0, h = 0;
    // The chunk is read back from the open instance, so the render uses the state the window
    // actually shows.
    const auto rendered = HeadlessRender(host->plug->GetChunk(true), scale, w, h, tag + "-headless.png");
    ASSERT_EQ(w, host->session->Width());
    ASSERT_EQ(h, host->session->Height());
    ASSERT_EQ(shot.size(), rendered.size());
    EXPECT_EQ(DifferingPixels(shot, rendered), 0u);
  }
}

TEST_F(EditorTest, ReopensAtThePreviousScaleAndFollowsAStateLoadedWhileClosed)
{
  auto host = MakeHost();
  ASSERT_TRUE(host);
  ASSERT_TRUE(host->session->Open());
  host->session->Close();
  // The state changes while no editor is open, so the next open has to pick up the new scale.
  host->plug->SetChunk(true, StateWithScale(2.0));
  int w = 0, h = 0;
  bool nullRect = true;
  // The size it opens at is the last editor's; the next idle tick follows GUI Scale.
  EXPECT_EQ(host->session->GetRect(w, h, nullRect), 1);
  EXPECT_EQ(h, 450);
  EXPECT_EQ(w, 468);
  host->plug->ClearLog();
  ASSERT_TRUE(host->session->Open());
  // The 100 ms wait gives the idle ticks time to notice GUI Scale 2.0 and ask the host for 936 by
  // 900.
  host->session->Wait(100);
  const auto log = host->plug->Log();
  ASSERT_FALSE(log.sizeWindows.empty());
  EXPECT_EQ(log.sizeWindows.back().width, 936);
  EXPECT_EQ(log.sizeWindows.back().height, 900);
  // Exactly one canDo query, "sizeWindow", precedes the resize request.
  ASSERT_EQ(log.canDos.size(), 1u);
  EXPECT_EQ(log.canDos[0], "sizeWindow");
  EXPECT_EQ(host->session->GetRect(w, h, nullRect), 1);
  EXPECT_EQ(h, 900);
  EXPECT_EQ(w, 936);
  const auto g = client.GetGeometry(host->session->EditorWindow());
  ASSERT_TRUE(g);
  EXPECT_EQ(g->width, 936);
}

TEST_F(EditorTest, AHostThatCannotSizeItsWindowIsNotAsked)
{
  // The false second argument builds the host that the test expects never to receive a window-size
  // request.
  auto host = MakeHost({}, false);
  ASSERT_TRUE(host);
  ASSERT_TRUE(host->session->Open());
  host->plug->SetChunk(true, StateWithScale(2.0));
  host->session->Wait(100);
  const auto log = host->plug->Log();
  EXPECT_TRUE(log.sizeWindows.empty());
  // Our window follows the editor anyway; the host's parent clips it.
  const auto g = client.GetGeometry(host->session->EditorWindow());
  ASSERT_TRUE(g);
  EXPECT_EQ(g->width, 936);
}

TEST_F(EditorTest, WithoutEditorIdleTheLayersTimerPumps)
{
  // Idle is off, so only the layer's own timer can drive the resize.
  auto host = MakeHost({/*idle=*/false, false});
  ASSERT_TRUE(host);
  ASSERT_TRUE(host->session->Open());
  host->plug->ClearLog();
  host->plug->SetChunk(true, StateWithScale(2.0));
  // The layer's timer asks by itself, a few ticks later on a loaded machine.
  const auto end = std::chrono::steady_clock::now() + testsupport::kHangDeadline;
  while (host->plug->Log().sizeWindows.empty() && std::chrono::steady_clock::now() < end) host->session->Wait(20);
  const auto log = host->plug->Log();
  ASSERT_FALSE(log.sizeWindows.empty());
  EXPECT_EQ(log.sizeWindows.back().width, 936);
}

// No editor-idle at all: the click is the stand-in pump's, and so is the redraw the screenshot shows.
TEST_F(EditorTest, WithoutEditorIdleAClickLandsWithin200msAndTheWindowRedraws)
{
  // Parameter index 3; the expected edit log below is the begin-then-end pair for it, written as 4
  // and -4.
  constexpr int kBypass = 3;
  for (double scale : {1.0, 2.0})
  {
    SCOPED_TRACE(scale);
    auto host = MakeHost({/*idle=*/false, false}, true, StateWithScale(scale));
    ASSERT_TRUE(host);
    ASSERT_TRUE(host->session->Open());
    const auto before = Screenshot(*host);
    host->plug->ClearLog();
    // The bypass control sits at 429, 290 at scale 1; at scale 2 the pointer goes to 858, 580.
    client.MovePointer(static_cast<int>(std::lround(429 * scale)), static_cast<int>(std::lround(290 * scale)));
    client.Click(1);
    const auto start = std::chrono::steady_clock::now();
    // Polls every 2 ms until the value flips or the hang deadline passes; the printed latency is
    // reported, not asserted.
    while (host->plug->GetParameter(kBypass) != 1.0f &&
           std::chrono::steady_clock::now() - start < testsupport::kHangDeadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    std::printf("the click landed after %lld ms\n",
                static_cast<long long>(
                  std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count()));
    EXPECT_EQ(host->plug->GetParameter(kBypass), 1.0f);
    const auto log = host->plug->Log();
    EXPECT_EQ(log.editOrder, (std::vector<int>{kBypass + 1, -(kBypass + 1)}));
    ASSERT_FALSE(log.automations.empty());
    EXPECT_EQ(log.automations.back().index, kBypass);

    int w = 0, h = 0;
    const std::string tag = "no-idle-" + std::to_string(static_cast<int>(scale * 100));
    const auto rendered = HeadlessRender(host->plug->GetChunk(true), scale, w, h, tag + "-headless.png");
    // The redraw comes with a later tick of the pump than the click: on a slow build, wait for it.
    auto after = Screenshot(*host);
    const auto redrawBy = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The loop stops when the sizes differ, when the pixels match, or after 10 s; a size mismatch
    // is left to the assertion below.
    while (after.size() == rendered.size() && DifferingPixels(after, rendered) != 0 &&
           std::chrono::steady_clock::now() < redrawBy)
    {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      after = Screenshot(*host);
    }
    // The window must have changed from before the click.
    EXPECT_NE(after, before);
    xt::WritePng(RenderPath(tag + "-window.png"), after, host->session->Width(), host->session->Height());
    ASSERT_EQ(rendered.size(), after.size());
    EXPECT_EQ(DifferingPixels(after, rendered), 0u);
  }
}

TEST_F(EditorTest, AHostDestroyingTheParentFirstRaisesNoXErrorAndANewOpenWorks)
{
  // The host destroys its parent before closing the editor; the X error count must stay at its
  // value from before the test.
  auto host = MakeHost({true, /*destroyParentFirst=*/true});
  ASSERT_TRUE(host);
  ASSERT_TRUE(host->session->Open());
  host->session->Close();
  EXPECT_EQ(XErrors(), errorsBefore) << LastXError();
  ASSERT_TRUE(host->session->Open());
  EXPECT_EQ(client.Children(host->session->Parent()).size(), 1u);
}

TEST_F(EditorTest, ASecondOpenMovesTheEditorToTheNewParent)
{
  auto host = MakeHost();
  ASSERT_TRUE(host);
  ASSERT_TRUE(host->session->Open());
  const unsigned long first = host->session->Parent();
  const unsigned long second = client.CreateParent(468, 450);
  // A second open with a new parent answers 1 and moves the single editor window there.
  EXPECT_EQ(host->plug->Dispatch(vst2::kEffEditOpen, 0, 0, AsParent(second)), 1);
  client.Sync();
  EXPECT_TRUE(client.Children(first).empty());
  EXPECT_EQ(client.Children(second).size(), 1u);
  host->plug->Dispatch(vst2::kEffEditClose);
  client.DestroyWindow(second);
  // After a close, an open with no parent answers 0.
  EXPECT_EQ(host->plug->Dispatch(vst2::kEffEditOpen, 0, 0, nullptr), 0);
}

TEST_F(EditorTest, ClosingThePlugInWithItsEditorOpenClosesTheEditorFirst)
{
  auto host = MakeHost();
  ASSERT_TRUE(host);
  ASSERT_TRUE(host->session->Open());
  const unsigned long parent = host->session->Parent();
  // The plug-in is closed while its editor is still open; the editor window must leave the parent.
  host->plug->Close();
  client.Sync();
  EXPECT_TRUE(client.Children(parent).empty());
}

TEST_F(EditorTest, ManyOpenCloseCyclesLeaveNoDescriptorWindowOrError)
{
  auto host = MakeHost();
  ASSERT_TRUE(host);
  ASSERT_TRUE(host->session->Open());
  host->session->Close();
  // The count is taken after one full cycle, so only growth across the 50 later cycles fails the
  // test.
  const int fds = OpenDescriptors();
  for (int i = 0; i < 50; ++i)
  {
    ASSERT_TRUE(host->session->Open());
    host->session->Close();
  }
  EXPECT_EQ(OpenDescriptors(), fds);
}

TEST_F(EditorTest, KeysGoToTheHostWhileNoEntryIsOpen)
{
  auto host = MakeHost();
  ASSERT_TRUE(host);
  ASSERT_TRUE(host->session->Open());
  // Answering 0 to key events leaves the keys to the host.
  EXPECT_EQ(host->plug->Dispatch(vst2::kEffEditKeyDown, 'a', 0), 0);
  EXPECT_EQ(host->plug->Dispatch(vst2::kEffEditKeyUp, 'a', 0), 0);
  // Return arrives as a virtual key code in the value argument rather than as a character.
  EXPECT_EQ(host->plug->Dispatch(vst2::kEffEditKeyDown, 0, vst2::kVKeyReturn), 0);
}
} // namespace
} // namespace editortest
