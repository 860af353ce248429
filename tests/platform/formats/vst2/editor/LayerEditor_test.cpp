/*
 * Drives the VST 2 editor layer under a private X server, as a host would. Each test opens
 * plug-ins through the fixture, pumps editor-idle, and sends pointer and key input through the X
 * test client. It then compares what the host was told (opcodes, automations, size requests) with
 * the windows on the server. Screenshots are compared against the editor's back buffer, and can be
 * saved for people to look at.
 */
#include "tests/support/OpenDescriptors.h"

#include <chrono>
#include <cmath>
#include <thread>

#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "LayerEditorFixture.h"
#include "platform/iplug/graphics/IGraphics.h"
#include "platform/iplug/graphics/x11/testing/PngFile.h"

namespace layereditor
{
namespace
{
using testsupport::OpenDescriptors;

// Copies the values automated for parameter idx under the record's lock, since the editor can
// report from another thread.
std::vector<float> Automations(HostRecord& r, int idx)
{
  std::lock_guard<std::mutex> lock(r.mutex);
  std::vector<float> out;
  for (const auto& [i, v] : r.automations)
    if (i == idx) out.push_back(v);
  return out;
}

// Pictures for people: $OMB_RENDER_DIR/vst2_editor_layer/NAME; nothing when it is not set.
void SavePicture(const std::string& name, const std::vector<uint32_t>& pixels, int w, int h)
{
  // An unset or empty variable turns saving off. A mkdir that fails because the directory already
  // exists is ignored.
  const char* root = std::getenv("OMB_RENDER_DIR");
  if (!root || !*root) return;
  ::mkdir(root, 0755);
  const std::string dir = std::string(root) + "/vst2_editor_layer";
  ::mkdir(dir.c_str(), 0755);
  iplug::igraphics::x11::testing::WritePng(dir + "/" + name, pixels, w, h);
}

// The UI is read only under the editor lock; with no UI the entry counts as closed.
bool EntryOpen(LayerEditorTest::Editor& e)
{
  iplug::igraphics::IGEditorDelegate::EditorLock lock(*e.plug);
  return e.plug->GetUI() && e.plug->GetUI()->TextEntryOpen();
}

// Get rect answers the scaled size rounded to the nearest pixel: at 1.25, 450*1.25 = 562.5 becomes
// 563 and 468*1.25 = 585.
TEST_F(LayerEditorTest, GetRectAnswersTheWindowSizeAndTheWindowIsAChildOfThatSize)
{
  const struct
  {
    float scale;
    int bottom, right;
  } cases[] = {{0.5f, 225, 234}, {1.f, 450, 468}, {1.25f, 563, 585}, {2.f, 900, 936}};
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.scale);
    Editor& e = OpenEditor(c.scale);
    ASSERT_TRUE(e.plug);
    EXPECT_EQ(e.height, c.bottom);
    EXPECT_EQ(e.width, c.right);
    const unsigned long child = EditorWindow(e);
    ASSERT_NE(child, 0u);
    const auto g = client.GetGeometry(child);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->width, c.right);
    EXPECT_EQ(g->height, c.bottom);
    // The rectangle stays the open editor's.
    vst2::ERect* rect = nullptr;
    // The rectangle comes back through the ptr argument as a pointer that the plug-in keeps.
    EXPECT_EQ(e.plug->Dispatch(vst2::kEffEditGetRect, 0, 0, &rect), 1);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->bottom, c.bottom);
    EXPECT_EQ(rect->right, c.right);

    // The test expects closing to answer 0 and to remove our child window from the parent.
    EXPECT_EQ(e.plug->Dispatch(vst2::kEffEditClose), 0);
    client.Sync();
    EXPECT_TRUE(client.Children(e.parent).empty());
    CloseEditor(e);
  }
}

TEST_F(LayerEditorTest, TheWindowShowsTheBackBufferPixelForPixel)
{
  for (float scale : {0.5f, 1.f, 1.25f, 2.f})
  {
    SCOPED_TRACE(scale);
    Editor& e = OpenEditor(scale);
    ASSERT_TRUE(e.plug);
    // The pointer goes to a corner far from the editor, out of its way, before the picture is
    // taken.
    client.MovePointer(1599, 1399);
    Idle(e, 60);
    const auto shot = client.Screenshot(EditorWindow(e), e.width, e.height);
    SavePicture("window-scale-" + std::to_string(static_cast<int>(scale * 100)) + ".png", shot, e.width, e.height);
    size_t differing = 0;
    {
      iplug::igraphics::IGEditorDelegate::EditorLock lock(*e.plug);
      iplug::igraphics::IGraphics* ui = e.plug->GetUI();
      ASSERT_NE(ui, nullptr);
      const iplug::igraphics::BackBufferView back = ui->GetBackBuffer();
      ASSERT_EQ(back.width, e.width);
      ASSERT_EQ(back.height, e.height);
      for (int y = 0; y < back.height; ++y)
      {
        // Rows are stride bytes apart, and stride can be wider than width times 4.
        const auto* row = reinterpret_cast<const uint32_t*>(back.data + static_cast<size_t>(y) * back.stride);
        for (int x = 0; x < back.width; ++x)
          differing += (row[x] | 0xFF000000u) != shot[static_cast<size_t>(y) * e.width + x];
      }
    }
    EXPECT_EQ(differing, 0u);
    CloseEditor(e);
  }
}

TEST_F(LayerEditorTest, AClickReachesTheParameterAndTheHostAtEveryScale)
{
  for (float scale : {0.5f, 1.f, 2.f})
  {
    SCOPED_TRACE(scale);
    Editor& e = OpenEditor(scale);
    ASSERT_TRUE(e.plug);
    // Taken in editor pixels; ClickAt maps them to the screen at the open scale.
    ClickAt(e, TestPlug::kSwitchX, TestPlug::kSwitchY);
    Idle(e, 80);
    EXPECT_EQ(e.plug->GetParam(1)->GetNormalized(), 1.0);
    EXPECT_EQ(Automations(*e.record, 1), std::vector<float>{1.0f});
    {
      std::lock_guard<std::mutex> lock(e.record->mutex);
      const auto& ops = e.record->opcodes;
      // The search order requires begin edit, then automate, then end edit, each after the one
      // before.
      const auto begin = std::find(ops.begin(), ops.end(), vst2::kHostOpBeginEdit);
      const auto automate = std::find(begin, ops.end(), vst2::kHostOpAutomate);
      const auto end = std::find(automate, ops.end(), vst2::kHostOpEndEdit);
      EXPECT_NE(end, ops.end());
    }
    // The window shows the switched state.
    client.MovePointer(1599, 1399);
    Idle(e, 60);
    const auto shot = client.Screenshot(EditorWindow(e), e.width, e.height);
    SavePicture("switched-scale-" + std::to_string(static_cast<int>(scale * 100)) + ".png", shot, e.width, e.height);
    // At scale 2 the switch's pixel is (140, 100) in the window.
    const int px = static_cast<int>(TestPlug::kSwitchX * scale), py = static_cast<int>(TestPlug::kSwitchY * scale);
    EXPECT_EQ(shot[static_cast<size_t>(py) * e.width + px], 0xFF28C828u);
    CloseEditor(e);
  }
}

TEST_F(LayerEditorTest, TheCornerDragResizesOurWindowAndAsksTheHost)
{
  Editor& e = OpenEditor();
  ASSERT_TRUE(e.plug);
  // A point eight pixels in from the bottom-right corner of a 468 by 450 window, where the corner
  // resizer sits.
  client.MovePointer(460, 442);
  Idle(e, 40);
  client.Button(1, true);
  Idle(e, 40);
  for (int i = 1; i <= 10; ++i)
  {
    // Ten steps share 468 pixels: 468/10 = 46 and 468%10 = 8, so eight steps of 47 and two of 46
    // make 468. With 10*45 = 450 down, the drag doubles the size to 936 by 900.
    client.MovePointerBy(468 / 10 + (i <= 468 % 10 ? 1 : 0), 45);
    Idle(e, 20);
  }
  client.Button(1, false);
  Idle(e, 100);
  {
    std::lock_guard<std::mutex> lock(e.record->mutex);
    ASSERT_FALSE(e.record->sizeWindows.empty());
    EXPECT_EQ(e.record->sizeWindows.back(), std::make_pair(936, 900));
    // At most one request per pump; the drag had a dozen pumps.
    EXPECT_LE(e.record->sizeWindows.size(), 20u);
    // Whether the host can size windows is asked only once, not at every request.
    EXPECT_EQ(std::count(e.record->opcodes.begin(), e.record->opcodes.end(), vst2::kHostOpCanDo), 1);
  }
  vst2::ERect* rect = nullptr;
  ASSERT_EQ(e.plug->Dispatch(vst2::kEffEditGetRect, 0, 0, &rect), 1);
  EXPECT_EQ(rect->bottom, 900);
  EXPECT_EQ(rect->right, 936);
  const auto g = client.GetGeometry(EditorWindow(e));
  ASSERT_TRUE(g);
  EXPECT_EQ(g->width, 936);

  // Closed and opened again: the size it had.
  e.plug->Dispatch(vst2::kEffEditClose);
  // The rectangle keeps the size reached by the drag after the editor is closed.
  ASSERT_EQ(e.plug->Dispatch(vst2::kEffEditGetRect, 0, 0, &rect), 1);
  EXPECT_EQ(rect->right, 936);
}

TEST_F(LayerEditorTest, AHostThatCannotSizeWindowsIsNotAskedToAndNothingFails)
{
  Editor& e = OpenEditor(1.f, false);
  ASSERT_TRUE(e.plug);
  {
    iplug::igraphics::IGEditorDelegate::EditorLock lock(*e.plug);
    // A resize to scale 2 made directly, with no drag.
    e.plug->GetUI()->Resize(468, 450, 2.f);
  }
  Idle(e, 60);
  {
    std::lock_guard<std::mutex> lock(e.record->mutex);
    EXPECT_TRUE(e.record->sizeWindows.empty());
    EXPECT_EQ(std::count(e.record->opcodes.begin(), e.record->opcodes.end(), vst2::kHostOpSizeWindow), 0);
  }
  // Our window follows the editor; the host's parent clips it.
  const auto g = client.GetGeometry(EditorWindow(e));
  ASSERT_TRUE(g);
  // 468*2 = 936: our window follows the editor's scale even though the host is never asked.
  EXPECT_EQ(g->width, 936);
}

TEST_F(LayerEditorTest, HostKeysGoToAnOpenTextEntryAndOtherwiseStayTheHosts)
{
  Editor& e = OpenEditor();
  ASSERT_TRUE(e.plug);
  // With no entry open the plug-in answers 0 and the key stays the host's.
  EXPECT_EQ(e.plug->Dispatch(vst2::kEffEditKeyDown, '5', 0), 0);
  EXPECT_EQ(e.plug->Dispatch(vst2::kEffEditKeyUp, '5', 0), 0);
  // A right press on the field opens its text entry.
  ClickAt(e, TestPlug::kFieldX, TestPlug::kFieldY, 3);
  Idle(e, 60);
  ASSERT_TRUE(EntryOpen(e));
  // Our window holds the keyboard while the entry is open.
  EXPECT_EQ(client.FocusWindow(), EditorWindow(e));
  const struct
  {
    int character;
    intptr_t vkey;
  } keys[] = {{0, vst2::kVKeyEnd}, {0, vst2::kVKeyBack}, {0, vst2::kVKeyBack}, {0, vst2::kVKeyBack},
              {0, vst2::kVKeyBack}, {'0', 0}, {'.', 0}, {'2', 0}, {'5', 0}, {0, vst2::kVKeyReturn}};
  for (const auto& k : keys)
  {
    EXPECT_EQ(e.plug->Dispatch(vst2::kEffEditKeyDown, k.character, k.vkey), 1) << k.character << " " << k.vkey;
    EXPECT_EQ(e.plug->Dispatch(vst2::kEffEditKeyUp, k.character, k.vkey), 1);
  }
  Idle(e, 40);
  EXPECT_FALSE(EntryOpen(e));
  EXPECT_NEAR(e.plug->GetParam(0)->GetNormalized(), 0.25, 1e-9);
  // Once the entry closes, the keyboard focus goes back to the host's parent.
  EXPECT_EQ(client.FocusWindow(), e.parent);
}

TEST_F(LayerEditorTest, TwoEditorsAtOnceEachChangeOnlyTheirPlugIn)
{
  Editor& a = OpenEditor(1.f, true, 0, 0);
  // Side by side at x 0 and 600, so the click lands in b's window only.
  Editor& b = OpenEditor(1.f, true, 600, 0);
  ASSERT_TRUE(a.plug && b.plug);
  ClickAt(b, TestPlug::kSwitchX, TestPlug::kSwitchY);
  for (int i = 0; i < 4; ++i)
  {
    Idle(a, 20);
    Idle(b, 20);
  }
  EXPECT_EQ(a.plug->GetParam(1)->GetNormalized(), 0.0);
  EXPECT_EQ(b.plug->GetParam(1)->GetNormalized(), 1.0);
}

TEST_F(LayerEditorTest, ASecondOpenMovesTheEditorToTheNewParent)
{
  Editor& e = OpenEditor();
  ASSERT_TRUE(e.plug);
  const unsigned long second = client.CreateParent(468, 450);
  // A second open with a new parent moves our window there and answers 1.
  EXPECT_EQ(e.plug->Dispatch(vst2::kEffEditOpen, 0, 0, AsParent(second)), 1);
  client.Sync();
  EXPECT_TRUE(client.Children(e.parent).empty());
  EXPECT_EQ(client.Children(second).size(), 1u);
  // A null parent is refused with 0.
  EXPECT_EQ(e.plug->Dispatch(vst2::kEffEditOpen, 0, 0, nullptr), 0);
  CloseEditor(e);
  client.DestroyWindow(second);
}

TEST_F(LayerEditorTest, ClosingThePlugInWithItsEditorOpenClosesTheEditorFirst)
{
  Editor& e = OpenEditor();
  ASSERT_TRUE(e.plug);
  const int closes = TestPlug::editorCloses.load();
  e.plug->Dispatch(vst2::kEffClose);
  // kEffClose ends the plug-in object, so the pointer is cleared and not used again.
  e.plug = nullptr;
  client.Sync();
  EXPECT_EQ(TestPlug::editorCloses.load(), closes + 1);
  EXPECT_TRUE(client.Children(e.parent).empty());
  CloseEditor(e);
}

TEST_F(LayerEditorTest, AHostDestroyingTheParentFirstRaisesNoXErrorAndANewOpenWorks)
{
  Editor& e = OpenEditor();
  ASSERT_TRUE(e.plug);
  client.DestroyWindow(e.parent);
  // The parent is gone, so it is zeroed and the fixture does not destroy it again.
  e.parent = 0;
  Idle(e, 40);
  e.plug->Dispatch(vst2::kEffEditClose);
  client.Sync();
  e.parent = client.CreateParent(468, 450);
  EXPECT_EQ(e.plug->Dispatch(vst2::kEffEditOpen, 0, 0, AsParent(e.parent)), 1);
  client.Sync();
  EXPECT_EQ(client.Children(e.parent).size(), 1u);
  CloseEditor(e);
}

TEST_F(LayerEditorTest, ManyOpenCloseCyclesLeaveNoDescriptorOrWindow)
{
  Editor& e = OpenEditor();
  ASSERT_TRUE(e.plug);
  e.plug->Dispatch(vst2::kEffEditClose);
  // The count is taken after one full open and close, so only what each later cycle leaves behind
  // is measured.
  const int fds = OpenDescriptors();
  for (int i = 0; i < 50; ++i)
  {
    ASSERT_EQ(e.plug->Dispatch(vst2::kEffEditOpen, 0, 0, AsParent(e.parent)), 1);
    e.plug->Dispatch(vst2::kEffEditIdle);
    e.plug->Dispatch(vst2::kEffEditClose);
  }
  client.Sync();
  EXPECT_EQ(OpenDescriptors(), fds);
  EXPECT_TRUE(client.Children(e.parent).empty());
  CloseEditor(e);
}
} // namespace
} // namespace layereditor
