/*
 * Sets up the VST2 editor tests on a shared Xvfb X server. It provides a test plug-in with two
 * parameters and a fixed editor layout, and a host callback that logs every opcode into the
 * HostRecord the plug-in's AEffect points to. It also has helpers that open an editor in an X
 * parent window, pump editor-idle and click at editor coordinates. The server starts once per
 * suite. Each test opens its own client connection, and TearDown closes every editor the test
 * opened before it checks that no new X errors were recorded since SetUp.
 */
#include "LayerEditorFixture.h"

#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>

#include "platform/iplug/graphics/ICornerResizerControl.h"
#include "platform/iplug/graphics/IControl.h"
#include "platform/iplug/graphics/IGraphics.h"

namespace layereditor
{
namespace xt = iplug::igraphics::x11::testing;
using namespace iplug::igraphics;

// One server for the whole suite: created in SetUpTestSuite, reused across tests, reset in
// TearDownTestSuite.
std::unique_ptr<xt::XvfbServer> LayerEditorTest::server;
// Process-wide counters starting at zero; tests read them before and after an action and compare
// the difference, never the absolute value.
std::atomic<int> TestPlug::editorCloses{0};
std::atomic<int> TestPlug::destroyed{0};

// kEffEditOpen takes the parent as a pointer, so the X window id is widened to uintptr_t before it
// is reinterpreted, keeping its bits.
void* AsParent(unsigned long window) { return reinterpret_cast<void*>(static_cast<uintptr_t>(window)); }

namespace
{
// The record is found through effect->user, which TestPlug's constructor sets; a call with a null
// effect, or one made before that, answers 0 and records nothing.
intptr_t Host(vst2::AEffect* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt)
{
  auto* record = effect ? static_cast<HostRecord*>(effect->user) : nullptr;
  if (!record) return 0;
  if (opcode == vst2::kHostOpAutomate)
  {
    // The automate hook is swapped out under the lock but run after it is released. The hook may
    // call back into the plug-in (for example to close it), and that can re-enter Host and take
    // the same mutex. The swap also makes the hook fire once only.
    std::function<void()> hook;
    {
      std::lock_guard<std::mutex> lock(record->mutex);
      hook.swap(record->onAutomate);
    }
    if (hook) hook();
  }
  std::lock_guard<std::mutex> lock(record->mutex);
  // Every opcode is appended in call order, the automate after its hook has run, so a test can
  // check which call came last.
  record->opcodes.push_back(opcode);
  switch (opcode)
  {
  case vst2::kHostOpAutomate: record->automations.emplace_back(index, opt); return 1;
  case vst2::kHostOpCanDo:
    // Only the "sizeWindow" query is answered, and yes only when the record allows resizing; a
    // null ptr or any other string gives 0.
    return ptr && std::strcmp(static_cast<const char*>(ptr), "sizeWindow") == 0 && record->canSizeWindow ? 1 : 0;
  case vst2::kHostOpSizeWindow:
    // A refused resize still appears in opcodes but adds nothing to sizeWindows.
    if (!record->canSizeWindow) return 0;
    record->sizeWindows.emplace_back(index, static_cast<int>(value));
    return 1;
  default: return 0;
  }
}

// The 468 x 450 size here is the unscaled editor size that ClickAt divides by.
iplug::Config EditorConfig()
{
  iplug::Config c;
  c.nParams = 2;
  c.nPresets = 1;
  c.channelIOStr = "2-2";
  c.plugHasUI = true;
  c.plugWidth = 468;
  c.plugHeight = 450;
  return c;
}

// Fills its rectangle: a colour per value.
class Swatch : public IControl
{
public:
  Swatch(const IRECT& r, int paramIdx, IColor off, IColor on) : IControl(r, paramIdx), mOff(off), mOn(on) {}
  void Paint(IGraphics& g) override { g.FillRect(GetValue() > 0.5 ? mOn : mOff, GetRECT()); }

private:
  IColor mOff, mOn;
};

// Each press flips the value between 0 and 1; SetDirty(true) carries the new value to the bound
// parameter.
class Toggle : public Swatch
{
public:
  using Swatch::Swatch;
  void OnPress(float, float, const IMouseMod&) override
  {
    SetValue(GetValue() > 0.5 ? 0.0 : 1.0);
    SetDirty(true);
  }
};
} // namespace

// Host becomes the plug-in's host callback, and the record's address goes into AEffect::user for
// Host to find, so the record must outlive the plug.
TestPlug::TestPlug(HostRecord& record, float openScale)
  : IPlugVST2(iplug::InstanceInfo{reinterpret_cast<void*>(&Host)}, EditorConfig()), mOpenScale(openScale)
{
  GetAEffect()->user = &record;
  GetParam(0)->InitDouble("Gain", 0.5, 0.0, 1.0, 0.01);
  GetParam(1)->InitEnum("Switch", 0, 2);
  SetHasUI(true);
  // The graphics are made at mOpenScale, and ClickAt recovers that scale from the width reported
  // by kEffEditGetRect.
  mMakeGraphicsFunc = [this] { return new IGraphics(*this, 468, 450, 60, mOpenScale); };
  mLayoutFunc = [](IGraphics* g) {
    // A background unbound to any parameter and painted the same colour in both states, covering
    // the whole editor.
    g->AttachControl(new Swatch(g->GetBounds(), iplug::kNoParameter, IColor(255, 30, 60, 90), IColor(255, 30, 60, 90)));
    // The click target of the tests: a toggle bound to parameter 1, the two-state Switch.
    g->AttachControl(new Toggle(IRECT(20, 20, 120, 80), 1, IColor(255, 200, 40, 40), IColor(255, 40, 200, 40)));
    g->AttachControl(new Swatch(IRECT(200, 20, 300, 60), 0, IColor(255, 90, 90, 90), IColor(255, 220, 220, 220)));
    g->AttachTextEntryControl();
    g->AttachCornerResizer(new ICornerResizerControl(g->GetBounds(), 20.f));
  };
}

// The early return keeps one Xvfb if the suite setup runs again; the X error recorder is installed
// once the server is up.
void LayerEditorTest::SetUpTestSuite()
{
  if (server) return;
  server = std::make_unique<xt::XvfbServer>();
  ASSERT_TRUE(server->Start()) << "Xvfb did not start";
  xt::InstallXErrorRecorder();
}

void LayerEditorTest::TearDownTestSuite() { server.reset(); }

void LayerEditorTest::SetUp()
{
  ASSERT_TRUE(server);
  ASSERT_TRUE(client.Open()) << client.Error();
  // Snapshot taken after the connection opens, so TearDown counts only errors raised during the
  // test.
  errorsBefore = xt::RecordedXErrors();
}

void LayerEditorTest::TearDown()
{
  // Editors are closed before the Sync, so errors caused by closing them are also delivered and
  // counted in the comparison.
  for (auto& e : open) CloseEditor(*e);
  open.clear();
  client.Sync();
  EXPECT_EQ(xt::RecordedXErrors(), errorsBefore) << xt::LastXError();
}

LayerEditorTest::Editor& LayerEditorTest::OpenEditor(float openScale, bool canSizeWindow, int x, int y)
{
  open.push_back(std::make_unique<Editor>());
  Editor& e = *open.back();
  e.x = x;
  e.y = y;
  e.record = std::make_unique<HostRecord>();
  e.record->canSizeWindow = canSizeWindow;
  e.plug = new TestPlug(*e.record, openScale);
  e.plug->Dispatch(vst2::kEffOpen);
  vst2::ERect* rect = nullptr;
  // The early return leaves the editor without a parent window or an open editor.
  if (e.plug->Dispatch(vst2::kEffEditGetRect, 0, 0, &rect) != 1 || !rect) return e;
  // The right and bottom edges are used as the width and height, so the rect is taken to start at
  // 0,0.
  e.width = rect->right;
  e.height = rect->bottom;
  e.parent = client.CreateParent(e.width, e.height, x, y);
  e.plug->Dispatch(vst2::kEffEditOpen, 0, 0, AsParent(e.parent));
  // Gives the new editor 40 ms of editor-idle before the test acts on it.
  Idle(e, 40);
  return e;
}

// Clearing plug and parent lets this run twice (once in a test, again in TearDown) without a
// second dispatch or destroy.
void LayerEditorTest::CloseEditor(Editor& e)
{
  if (e.plug)
  {
    e.plug->Dispatch(vst2::kEffEditClose);
    e.plug->Dispatch(vst2::kEffClose);
    e.plug = nullptr;
  }
  if (e.parent) client.DestroyWindow(e.parent);
  e.parent = 0;
}

// The body runs at least once. With sendIdle it sends one editor-idle per 20 ms step, so ms = 40
// gives about two idles. Without it, it only sleeps in 5 ms steps, so any pumping must come from
// the plug-in's own timer.
void LayerEditorTest::Idle(Editor& e, int ms, bool sendIdle)
{
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  do
  {
    if (sendIdle) e.plug->Dispatch(vst2::kEffEditIdle);
    std::this_thread::sleep_for(std::chrono::milliseconds(sendIdle ? 20 : 5));
  } while (std::chrono::steady_clock::now() < end);
}

unsigned long LayerEditorTest::EditorWindow(const Editor& e)
{
  const auto children = client.Children(e.parent);
  // The parent's first child is taken as the editor window; 0 when the editor has none.
  return children.empty() ? 0 : children.front();
}

void LayerEditorTest::ClickAt(Editor& e, float editorX, float editorY, int button)
{
  // Coordinates come in the unscaled 468-wide space. For example, an editor 702 wide gives scale
  // 1.5, so (70, 50) moves the pointer to (x + 105, y + 75). The height uses the same factor.
  const float scale = static_cast<float>(e.width) / 468.f;
  client.MovePointer(e.x + static_cast<int>(std::lround(editorX * scale)),
                     e.y + static_cast<int>(std::lround(editorY * scale)));
  client.Click(button);
}
} // namespace layereditor
