/*
 * Creates, sizes and tears down the editor's graphics object, and keeps its control list, scale
 * and mouse flags consistent. The constructor replaces bad frame rates and scales with defaults,
 * builds the measuring canvas, tooltip and message box, and installs the system dialog, link and
 * connection services. OpenWindow opens the platform window first and builds the back-buffer
 * canvas only after that. Every later size or scale change goes through Resize, which notifies the
 * controls, resizes the window and rebuilds the canvas. StartResizeGesture snapshots the state at
 * the press, and ApplyResizeGesture turns each pending move into one Resize against that snapshot.
 */
#include "platform/iplug/graphics/IGraphics.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <cmath>

#include "platform/iplug/IPlugParameter.h"
#include "platform/iplug/graphics/CairoCanvas.h"
#include "platform/iplug/graphics/ICornerResizerControl.h"
#include "platform/iplug/graphics/IGEditorDelegate.h"
#include "platform/iplug/graphics/IMessageBoxControl.h"
#include "platform/iplug/graphics/IPopupMenuControl.h"
#include "platform/iplug/graphics/ITextEntryControl.h"
#include "platform/iplug/graphics/FileDialogState.h"
#include "platform/os/FileDialog.h"
#include "platform/os/UrlOpener.h"

namespace iplug::igraphics
{
namespace
{
double SteadySeconds()
{
  using namespace std::chrono;
  // The steady clock's epoch is unspecified, so only differences between two readings mean
  // anything; the frame pump relies on those differences.
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}
} // namespace

// Bad arguments fall back to defaults: fps 0 or -5 becomes 60, and a scale of NaN, infinity, 0 or
// -2 becomes 1. The clock defaults to the steady clock, so OnIdle runs on real time until SetClock
// replaces it.
IGraphics::IGraphics(IGEditorDelegate& dlg, int w, int h, int fps, float scale, const ResourceTable* resources)
  : mDelegate(dlg), mResources(resources), mWidth(w), mHeight(h), mFPS(fps > 0 ? fps : 60),
    mDrawScale(std::isfinite(scale) && scale > 0.f ? scale : 1.f), mClock(SteadySeconds)
{
  // Text metrics come from this 1x1 canvas at scale 1, so measuring works before any window exists
  // and gives the same result at every draw scale.
  mMeasureCanvas = std::make_unique<Canvas>(1, 1, 1.f);
  mTooltip = std::make_unique<ITooltipControl>();
  // The overlays never go through AttachControl, so their back pointer has to be set here by hand.
  mTooltip->mGraphics = this;
  mMessageBox = std::make_unique<IMessageBoxControl>();
  mMessageBox->mGraphics = this;
  // The system's services; tests substitute scripted ones.
  mFileDialogs = os::MakeSystemFileDialogProvider();
  mUrlOpener = os::MakeSystemUrlOpener();
  mProbe = os::MakeSystemConnectionProbe();
}

IGraphics::~IGraphics()
{
  // A dialog still running is ended and its answer dropped.
  if (mFileDialogs && mFileDialogs->Running()) mFileDialogs->Cancel();
  mFileDialog.reset();
  if (mUrlOpener) mUrlOpener->Reap();
  // These raw pointers point into controls that are destroyed with the members after this body
  // runs, so they are cleared first.
  mCapture = mHovered = mLastPressControl = nullptr;
  if (mWindow) mWindow->Close();
}

void IGraphics::AssertUIThread() const { assert(mDelegate.IsUIThread()); }

void* IGraphics::OpenWindow(void* parent)
{
  AssertUIThread();
  mWindow = MakePlatformWindow(*this, parent);
  // On any failure no window is kept and null is returned.
  if (!mWindow || !mWindow->Open(parent, WindowWidth(), WindowHeight()))
  {
    mWindow.reset();
    return nullptr;
  }
  // The canvas is built only after the window is open, because RebuildCanvas does nothing without
  // a window.
  RebuildCanvas();
  if (!mCanvas || !mCanvas->Ok())
  {
    // If the canvas cannot be created, the window is closed again, so a null return always means
    // no window is left open.
    mWindow->Close();
    mWindow.reset();
    return nullptr;
  }
  // Headless windows have no native handle; the graphics object stands for the open window.
  void* handle = mWindow->NativeHandle();
  return handle ? handle : this;
}

void IGraphics::CloseWindow()
{
  AssertUIThread();
  // The dialog is cancelled and its state dropped before the window goes away, so no completion
  // arrives for a closed editor.
  if (mFileDialogs && mFileDialogs->Running()) mFileDialogs->Cancel();
  mFileDialog.reset();
  if (mWindow) mWindow->Close();
  mWindow.reset();
  mCanvas.reset();
}

int IGraphics::WindowPixels(int editorPixels, float scale)
{
  // The product is computed in double and rounded half up: 301 x 1.5 = 451.5 gives 452, and 100 x
  // 1.25 gives 125.
  return static_cast<int>(std::floor(static_cast<double>(editorPixels) * static_cast<double>(scale) + 0.5));
}

void IGraphics::RebuildCanvas()
{
  if (!mWindow) return;
  // The canvas is sized in window pixels at the current scale, and it starts empty, so every
  // control is marked dirty.
  mCanvas = std::make_unique<Canvas>(WindowWidth(), WindowHeight(), mDrawScale);
  SetAllControlsDirty();
}

// ---- Size and scale ----

void IGraphics::SetScaleConstraints(float lo, float hi)
{
  // The bounds are swapped when given in reverse, because std::clamp in Resize needs lo <= hi.
  mMinScale = std::min(lo, hi);
  mMaxScale = std::max(lo, hi);
}

void IGraphics::SetSizeConstraints(int widthLo, int widthHi, int heightLo, int heightHi)
{
  mMinWidth = std::min(widthLo, widthHi);
  mMaxWidth = std::max(widthLo, widthHi);
  mMinHeight = std::min(heightLo, heightHi);
  mMaxHeight = std::max(heightLo, heightHi);
}

void IGraphics::Resize(int w, int h, float scale)
{
  AssertUIThread();
  // A non-finite scale, or a width or height below 1, leaves everything unchanged.
  if (!std::isfinite(scale) || w < 1 || h < 1) return;
  scale = std::clamp(scale, mMinScale, mMaxScale);
  // The comparison runs after clamping: asking for 200 while the scale is already at a maximum of
  // 100 counts as no change.
  if (w == mWidth && h == mHeight && scale == mDrawScale) return;
  mWidth = w;
  mHeight = h;
  mDrawScale = scale;
  // All scale notifications come before any bounds notification; the resizer is told first about
  // scale and last about bounds.
  if (mCornerResizer) mCornerResizer->OnScaleChanged();
  for (auto& c : mControls) c->OnScaleChanged();
  for (auto& c : mControls) c->OnBoundsChanged();
  if (mCornerResizer) mCornerResizer->OnBoundsChanged();
  if (mLayoutOnResize) mDelegate.LayoutUI(this);
  if (mWindow) mWindow->Resize(WindowWidth(), WindowHeight());
  RebuildCanvas();
  // RebuildCanvas returns early without a window, so this call is what marks the controls dirty in
  // that case.
  SetAllControlsDirty();
}

void IGraphics::StartResizeGesture(float x, float y)
{
  mResizingInProgress = true;
  // The point is stored in window pixels, and the scale and size at the press are kept, so later
  // deltas are measured against the press and not against the size that keeps changing.
  mGestureX = mGestureLastX = x * mDrawScale;
  mGestureY = mGestureLastY = y * mDrawScale;
  mGestureScale = mDrawScale;
  mGestureW = mWidth;
  mGestureH = mHeight;
  mGesturePending = false;
}

void IGraphics::ApplyResizeGesture()
{
  // Runs only when a move has marked the gesture pending, so each pending update causes one
  // Resize.
  if (!mGesturePending) return;
  mGesturePending = false;
  const float dx = mGestureLastX - mGestureX;
  const float dy = mGestureLastY - mGestureY;
  if (mResizerMode == EUIResizerMode::Scale)
  {
    // The larger relative growth decides the new scale. With a press size of 400x300 at scale 1
    // and dx 100, dy 30, max(0.25, 0.1) gives 1.25.
    float s = mGestureScale + std::max(dx / static_cast<float>(mGestureW), dy / static_cast<float>(mGestureH));
    // The scale is rounded to hundredths, so 1.2549 becomes 1.25.
    s = std::round(s * 100.f) / 100.f;
    Resize(mWidth, mHeight, std::clamp(s, mMinScale, mMaxScale));
  }
  else
  {
    // The window-pixel delta is divided by the scale at the press: dx 150 at scale 1.5 adds 100
    // editor pixels, which are then clamped to the size limits.
    const int w = std::clamp(mGestureW + static_cast<int>(std::lround(dx / mGestureScale)), mMinWidth, mMaxWidth);
    const int h = std::clamp(mGestureH + static_cast<int>(std::lround(dy / mGestureScale)), mMinHeight, mMaxHeight);
    Resize(w, h, mDrawScale);
  }
}

// ---- Controls ----

int IGraphics::AttachControl(IControl* control, int tag, const char* group)
{
  AssertUIThread();
  control->mGraphics = this;
  control->mTag = tag;
  // A null group is stored as an empty string.
  control->mGroup = group ? group : "";
  mControls.emplace_back(control);
  // OnInit runs before ControlDirtied, and the index returned is the last slot because the control
  // was appended.
  control->OnInit();
  ControlDirtied(*control);
  return NControls() - 1;
}

IControl* IGraphics::GetControl(int idx) const
{
  // An index out of range, including a negative one, gives null.
  return idx >= 0 && idx < NControls() ? mControls[static_cast<size_t>(idx)].get() : nullptr;
}

int IGraphics::GetControlIdx(const IControl* control) const
{
  // A linear search; any control outside the list, such as the corner resizer or an overlay, gives
  // -1.
  for (int i = 0; i < NControls(); ++i)
    if (mControls[static_cast<size_t>(i)].get() == control) return i;
  return -1;
}

IControl* IGraphics::GetControlWithTag(int tag) const
{
  // When several controls share a tag, the first one attached wins.
  for (const auto& c : mControls)
    if (c->GetTag() == tag) return c.get();
  return nullptr;
}

int IGraphics::GetControlParamIdx(int controlIdx) const
{
  const IControl* c = GetControl(controlIdx);
  return c ? c->GetParamIdx() : kNoParameter;
}

void IGraphics::AttachCornerResizer(ICornerResizerControl* control, EUIResizerMode mode, bool layoutOnResize)
{
  AssertUIThread();
  // Replacing the resizer destroys the previous one.
  mCornerResizer.reset(control);
  mResizerMode = mode;
  mLayoutOnResize = layoutOnResize;
  control->mGraphics = this;
  control->OnInit();
  control->OnBoundsChanged();
  control->OnScaleChanged();
  ControlDirtied(*control);
}

void IGraphics::AttachTextEntryControl()
{
  // Created on first use only; later calls do nothing.
  if (mTextEntry) return;
  mTextEntry = std::make_unique<ITextEntryControl>();
  mTextEntry->mGraphics = this;
}

void IGraphics::AttachPopupMenuControl(const IText& text, const IRECT& bounds)
{
  // The text and bounds only matter on the first call, because later calls return before using
  // them.
  if (mPopupMenu) return;
  mPopupMenu = std::make_unique<IPopupMenuControl>(text, bounds);
  mPopupMenu->mGraphics = this;
}

void IGraphics::EnableTooltips(bool enable)
{
  if (enable == mEnableTooltips) return;
  mEnableTooltips = enable;
  if (!enable) HideTooltip();
}

void IGraphics::HideControl(int paramIdx, bool hide)
{
  for (auto& c : mControls)
    if (c->GetParamIdx() == paramIdx) c->Hide(hide);
}

void IGraphics::DisableControl(int paramIdx, bool disable)
{
  for (auto& c : mControls)
    if (c->GetParamIdx() == paramIdx) c->SetDisabledState(disable);
}

void IGraphics::SetControlValueFromDelegate(int paramIdx, double value, bool normalized)
{
  AssertUIThread();
  if (!normalized)
  {
    const IParam* p = mDelegate.GetParamForUI(paramIdx);
    if (!p) return;
    // A plain value is normalized through the parameter; an unknown parameter leaves every control
    // unchanged.
    value = p->ToNormalized(value);
  }
  for (auto& c : mControls)
    if (c->GetParamIdx() == paramIdx)
    {
      c->AcceptValue(value, 0);
      c->SetDirty(false);
    }
}

void IGraphics::SetAllControlsDirty()
{
  // The flag is set directly, and the whole editor is invalidated once instead of once per
  // control.
  for (auto& c : mControls) c->mDirty = true;
  if (mCornerResizer) mCornerResizer->mDirty = true;
  InvalidateArea(GetBounds());
}

void IGraphics::HideMouseCursor(bool hide, bool lock)
{
  if (hide == mCursorHidden) return;
  mCursorHidden = hide;
  // Locking applies only while hiding, so showing the cursor always unlocks it.
  if (mWindow) mWindow->HideCursor(hide, hide && lock);
}

void IGraphics::SetMouseCursor(ECursor cursor)
{
  if (mWindow) mWindow->SetCursor(cursor);
}

void IGraphics::ReleaseMouseCapture()
{
  mCapture = nullptr;
  // Releasing capture also ends any resize gesture and shows the cursor again.
  mButtonHeld = false;
  mResizingInProgress = false;
  HideMouseCursor(false);
}

bool IGraphics::IsPopupMenuCollapsed() const { return !mPopupMenu || !mPopupMenu->IsOpen(); }

bool IGraphics::MessageBoxOpen() const { return mMessageBox && mMessageBox->IsOpen(); }

bool IGraphics::TextEntryOpen() const { return mTextEntry && mTextEntry->IsOpen(); }

// Depends on the stored state, not on the provider, so it stays true until ServeFileDialog
// receives an answer.
bool IGraphics::FileDialogRunning() const { return mFileDialog != nullptr; }

bool IGraphics::ModalOpen() const
{
  // PromptUserInput refuses to open while any of these four is open.
  return MessageBoxOpen() || FileDialogRunning() || !IsPopupMenuCollapsed() || TextEntryOpen();
}

// Without a clock, the time last given to SetTime is used.
void IGraphics::OnIdle() { OnFrame(mClock ? mClock() : mNow); }
} // namespace iplug::igraphics
