// The editor requests of the VST 2 layer and the pump that runs an open editor.
#include <algorithm>
#include <chrono>

#include "platform/formats/vst2/IPlugVST2.h"
#include "platform/formats/vst2/Vst2Keys.h"
#include "platform/iplug/graphics/IGraphics.h"

namespace iplug
{
namespace
{
// With no editor-idle from the host for this long, the layer's timer pumps the editor itself.
constexpr std::chrono::milliseconds kStandInAfter{100};
// The stand-in pump's period: one frame at 60 per second.
constexpr int kStandInPeriodMs = 16;
constexpr std::chrono::milliseconds kIdleTickPeriod{kIdleTimerMs};

int64_t NowNs()
{
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
    .count();
}

int16_t RectSide(int pixels) { return static_cast<int16_t>(std::clamp(pixels, 0, 32767)); }
} // namespace

intptr_t IPlugVST2::GetEditorRect(void* ptr)
{
  if (!ptr) return 0;
  auto** out = static_cast<vst2::ERect**>(ptr);
  if (!HasUI() || !mMakeGraphicsFunc)
  {
    *out = nullptr;
    return 0;
  }
  int width = 0, height = 0;
  EditorWindowSize(width, height);
  // Ours until the next call; the host reads it after this one returns.
  mEditorRect = {0, 0, RectSide(height), RectSide(width)};
  *out = &mEditorRect;
  return 1;
}

intptr_t IPlugVST2::OpenEditor(void* parent)
{
  if (!HasUI() || !mMakeGraphicsFunc || !parent) return 0;
  // Inside a callback made under the editor lock, the old editor is still on the caller's stack
  // (a control's handler, the window's event loop): the open, which closes it first, waits like
  // an editor close, and the last request of the two wins. A plug-in closing meanwhile gets none.
  if (IsUIThread())
  {
    const std::thread::id me = std::this_thread::get_id();
    if (mCloseDeferredOn.load() == me) return 0;
    // An open that could only fail is answered now; like any open, it closes the old editor.
    if (!igraphics::CanOpenPlatformWindowIn(parent))
    {
      CloseEditorFromHost();
      return 0;
    }
    mDeferredEditorParent.store(parent);
    mEditorOpenDeferredOn.store(me);
    return 1;
  }
  return OpenEditorNow(parent);
}

intptr_t IPlugVST2::OpenEditorNow(void* parent)
{
  EditorLock lock(*this);
  // A host moving the editor to a new parent: the old one closes first.
  CloseEditor();
  mBridge.ForgetHostWindowAnswer();
  if (!OpenWindow(parent)) return 0;
  igraphics::IGraphics* ui = GetUI();
  mSentWidth = ui ? ui->WindowWidth() : 0;
  mSentHeight = ui ? ui->WindowHeight() : 0;
  mLastHostIdleNs.store(NowNs());
  mEditorOpen.store(true);
  // From now on the timer only stands in for a host that sends no editor-idle.
  mIdleTimer.SetPeriod(kStandInPeriodMs);
  return 1;
}

void IPlugVST2::CloseEditor()
{
  EditorLock lock(*this);
  if (!mEditorOpen.load()) return;
  mEditorOpen.store(false);
  CloseWindow();
  mIdleTimer.SetPeriod(kIdleTimerMs);
}

void IPlugVST2::EditorIdle()
{
  mLastHostIdleNs.store(NowNs());
  PumpEditor();
}

void IPlugVST2::PumpEditor()
{
  EditorLock lock(*this);
  if (!mEditorOpen.load() || !IsEditorReady()) return;
  const auto now = std::chrono::steady_clock::now();
  // The idle tick (queued values, OnIdleTick, then a frame) at its own pace; between ticks the
  // window's events and frames.
  if (now - mLastIdleTick >= kIdleTickPeriod)
  {
    mLastIdleTick = now;
    OnIdleTimer();
  }
  else if (igraphics::IGraphics* ui = GetUI())
    ui->OnIdle();
  FollowEditorSize();
}

void IPlugVST2::FollowEditorSize()
{
  igraphics::IGraphics* ui = IsEditorReady() ? GetUI() : nullptr;
  if (!ui) return;
  const int width = ui->WindowWidth(), height = ui->WindowHeight();
  if (width == mSentWidth && height == mSentHeight) return;
  mSentWidth = width;
  mSentHeight = height;
  mBridge.SizeHostWindow(width, height);
}

void IPlugVST2::TimerTick()
{
  {
    // Never waits for the editor lock: its holder may be stopping this timer (a host closing
    // the plug-in from a callback made inside its own pump) and would wait for us in turn. A
    // busy lock means another thread runs the editor; the next tick comes soon.
    EditorTryLock lock(*this);
    if (!lock.Owns()) return;
    if (!mEditorOpen.load())
      OnIdleTimer();
    else if (std::chrono::nanoseconds(NowNs() - mLastHostIdleNs.load()) >= kStandInAfter)
      PumpEditor();
    // An editor close or open asked for from a callback of this tick happens now that the pump
    // has returned; the lock stays held, so no other thread sees the editor in between.
    FinishDeferredEditorRequest();
  }
  // A close asked for from a callback of this tick: the object goes once the timer's thread
  // has left the timer.
  if (mCloseDeferredOn.load() == std::this_thread::get_id())
  {
    CloseEditor();
    mIdleTimer.StopFromTick([this] { delete this; });
  }
}

intptr_t IPlugVST2::CloseFromHost()
{
  mBridge.StopHostCalls();
  // This object is on the stack of the call that asked (and of any call it came inside: a block
  // whose latency change the host heard, the product string asked for in the open), and, inside
  // a callback made under the editor lock, so are the lock and the editor: the close waits until
  // that thread lets go of the lock and its outermost call has returned.
  mCloseDeferredOn.store(std::this_thread::get_id());
  return 1;
}

intptr_t IPlugVST2::CloseEditorFromHost()
{
  // Inside a callback made under the editor lock, the editor and its controls are still on the
  // caller's stack (a control's handler, the window's event loop, the frame's timers): the close
  // waits until that thread lets go of the lock.
  if (IsUIThread())
  {
    // Replaces an open held up on this thread.
    std::thread::id me = std::this_thread::get_id();
    mEditorOpenDeferredOn.compare_exchange_strong(me, std::thread::id{});
    mEditorCloseDeferredOn.store(std::this_thread::get_id());
  }
  else
    CloseEditor();
  return 0;
}

bool IPlugVST2::FinishDeferredClose()
{
  if (IsUIThread()) return false;
  FinishDeferredEditorRequest();
  if (mCloseDeferredOn.load() != std::this_thread::get_id() || InsideRequest()) return false;
  CloseNow();
  return true;
}

void IPlugVST2::FinishDeferredEditorRequest()
{
  const std::thread::id me = std::this_thread::get_id();
  // Every call of the host's ends here, blocks included: without a request of this thread, host
  // threads never touch the editor lock.
  if (mEditorCloseDeferredOn.load() != me && mEditorOpenDeferredOn.load() != me) return;
  // Requests are made under the lock, so the open and its parent are taken together.
  EditorLock lock(*this);
  std::thread::id expected = me;
  const bool close = mEditorCloseDeferredOn.compare_exchange_strong(expected, std::thread::id{});
  expected = me;
  const bool open = mEditorOpenDeferredOn.compare_exchange_strong(expected, std::thread::id{});
  void* parent = open ? mDeferredEditorParent.exchange(nullptr) : nullptr;
  // The open closes the old editor first; a plug-in close of this thread leaves only the close.
  if (open && mCloseDeferredOn.load() != me)
    OpenEditorNow(parent);
  else if (open || close)
    CloseEditor();
}

bool IPlugVST2::EditorRequestHeldUp() const
{
  const std::thread::id me = std::this_thread::get_id();
  return mEditorCloseDeferredOn.load() == me || mEditorOpenDeferredOn.load() == me;
}

void IPlugVST2::CloseNow()
{
  // An open editor closes first (its controls point into the object), then the timer, then the
  // object.
  CloseEditor();
  mIdleTimer.Stop();
  delete this;
}

intptr_t IPlugVST2::EditorKey(bool down, int32_t character, intptr_t virtualKey, float modifiers)
{
  EditorLock lock(*this);
  igraphics::IGraphics* ui = mEditorOpen.load() && IsEditorReady() ? GetUI() : nullptr;
  if (!down)
  {
    const bool used = mKeyDownUsed && mUsedKey == std::make_pair(character, virtualKey);
    mKeyDownUsed = false;
    return used && ui ? 1 : 0;
  }
  mKeyDownUsed = false;
  if (!ui) return 0;
  const igraphics::IKeyPress press = KeyFromHost(character, virtualKey, modifiers);
  if (press.key == igraphics::EKey::None) return 0;
  // Used only while a text entry, menu or box is open; otherwise the host keeps its shortcuts.
  mKeyDownUsed = ui->OnKeyDown(press);
  mUsedKey = {character, virtualKey};
  return mKeyDownUsed ? 1 : 0;
}
} // namespace iplug
