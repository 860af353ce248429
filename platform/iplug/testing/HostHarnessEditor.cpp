/*
 * Implements the editor side of HostHarness. Each editor call runs inside OnUIThread, which holds
 * the editor lock as the UI thread would. Input coordinates are in editor pixels and are
 * multiplied by the draw scale. Events carry the harness clock, mTime, which only AdvanceTime
 * moves. So a test controls time completely, and a frame draws only when DrawFrame is called.
 */
#include <cmath>

#include "platform/iplug/testing/HostHarness.h"
#include "platform/os/TextCodec.h"

namespace iplug::testing
{
using igraphics::IGraphics;

bool HostHarness::OpenEditor()
{
  // A null parent opens the editor as a host with no window would.
  if (!mPlugin->OpenWindow(nullptr)) return false;
  OnUIThread([this] {
    IGraphics* g = mPlugin->GetUI();
    // The clock reads mTime on every call, so AdvanceTime reaches the editor's timers without
    // reopening it.
    g->SetClock([this] { return mTime; });
    g->SetTime(mTime);
    // All three services share mServices, so Services() sees what the editor asked for and can
    // script its answers.
    g->SetUrlOpener(MakeRecordingUrlOpener(mServices));
    g->SetConnectionProbe(MakeScriptedProbe(mServices));
    g->SetFileDialogProvider(MakeScriptedFileDialog(mServices));
  });
  return true;
}

igraphics::HeadlessWindow* HostHarness::Window() const
{
  IGraphics* g = Editor();
  // Null when there is no editor or the platform window is not a HeadlessWindow.
  return g ? dynamic_cast<igraphics::HeadlessWindow*>(g->GetPlatformWindow()) : nullptr;
}

void HostHarness::OnUIThread(const std::function<void()>& fn)
{
  igraphics::IGEditorDelegate::EditorLock lock(*mPlugin);
  fn();
}

float HostHarness::Scale() const
{
  IGraphics* g = Editor();
  // Without an editor, coordinates are taken as they stand.
  return g ? g->GetDrawScale() : 1.f;
}

void HostHarness::Press(float x, float y, Mods mod)
{
  OnUIThread([&] {
    // The press carries mTime as an argument; the other events set the editor's time first,
    // through the comma expression in their condition.
    if (IGraphics* g = Editor()) g->OnMouseDown(x * Scale(), y * Scale(), mod, mTime);
  });
}

void HostHarness::Release(float x, float y, Mods mod)
{
  OnUIThread([&] {
    if (IGraphics* g = Editor(); g && (g->SetTime(mTime), true)) g->OnMouseUp(x * Scale(), y * Scale(), mod);
  });
}

void HostHarness::Move(float x, float y, Mods mod)
{
  OnUIThread([&] {
    if (IGraphics* g = Editor(); g && (g->SetTime(mTime), true)) g->OnMouseMove(x * Scale(), y * Scale(), mod);
  });
}

void HostHarness::Click(float x, float y, Mods mod)
{
  Press(x, y, mod);
  // Press and release happen at the same harness time; only DoubleClick moves time, between its
  // two clicks.
  Release(x, y, mod);
}

void HostHarness::DoubleClick(float x, float y, Mods mod)
{
  Click(x, y, mod);
  AdvanceTime(0.1);
  Click(x, y, mod);
}

void HostHarness::Wheel(float x, float y, float notches, Mods mod)
{
  OnUIThread([&] {
    if (IGraphics* g = Editor(); g && (g->SetTime(mTime), true)) g->OnMouseWheel(x * Scale(), y * Scale(), mod, notches);
  });
}

void HostHarness::LeaveEditor()
{
  OnUIThread([&] {
    if (IGraphics* g = Editor(); g && (g->SetTime(mTime), true)) g->OnMouseOut();
  });
}

bool HostHarness::Key(igraphics::EKey key, bool shift, bool ctrl, bool alt)
{
  bool used = false;
  OnUIThread([&] {
    // Returns whether the editor used the key; without an editor, false.
    if (IGraphics* g = Editor()) used = g->OnKeyDown({key, 0, shift, ctrl, alt});
  });
  return used;
}

void HostHarness::Type(const std::string& utf8)
{
  // Each code point goes in as a Char key with no modifiers, and each one takes the lock
  // separately.
  for (char32_t c : os::Utf8ToCodepoints(utf8))
    OnUIThread([&] {
      if (IGraphics* g = Editor()) g->OnKeyDown({igraphics::EKey::Char, c, false, false, false});
    });
}

igraphics::WindowRect HostHarness::DrawFrame()
{
  igraphics::WindowRect drawn{0, 0, 0, 0};
  OnUIThread([&] {
    if (IGraphics* g = Editor())
    {
      // Timers run at mTime before the draw, so what they mark dirty is drawn in the same frame.
      g->OnFrame(mTime);
      drawn = g->DrawFrameNow();
    }
  });
  // An empty rectangle when no editor is open.
  return drawn;
}

igraphics::WindowRect HostHarness::LastDirtyArea() const
{
  IGraphics* g = Editor();
  return g ? g->GetLastDirtyArea() : igraphics::WindowRect{0, 0, 0, 0};
}

uint32_t HostHarness::ReadPixel(float x, float y) const
{
  IGraphics* g = Editor();
  if (!g) return 0;
  const igraphics::BackBufferView b = g->GetBackBuffer();
  // Samples the device pixel under the centre of the editor pixel: x = 10 at scale 2 gives
  // floor(21) = 21.
  const int px = static_cast<int>(std::floor((x + 0.5f) * Scale()));
  const int py = static_cast<int>(std::floor((y + 0.5f) * Scale()));
  // Points outside the buffer, or a buffer with no data, read as 0.
  if (!b.data || px < 0 || py < 0 || px >= b.width || py >= b.height) return 0;
  // Four bytes per pixel; rows are stride bytes apart, which may be more than width times four.
  return *reinterpret_cast<const uint32_t*>(b.data + py * b.stride + px * 4);
}

std::vector<uint32_t> HostHarness::BackBufferPixels() const
{
  std::vector<uint32_t> out;
  IGraphics* g = Editor();
  if (!g) return out;
  const igraphics::BackBufferView b = g->GetBackBuffer();
  for (int y = 0; y < b.height; ++y)
    for (int x = 0; x < b.width; ++x) out.push_back(*reinterpret_cast<const uint32_t*>(b.data + y * b.stride + x * 4));
  return out;
}

bool HostHarness::WritePNG(const std::string& path, float scale) const
{
  bool ok = false;
  // OnUIThread is not const, hence the cast; the PNG is written while the editor lock is held.
  const_cast<HostHarness*>(this)->OnUIThread([&] {
    if (IGraphics* g = Editor()) ok = g->WriteEditorPNG(path, scale);
  });
  return ok;
}
} // namespace iplug::testing
