/*
 * Routes mouse and key events, given in window pixels, to the editor's layers in a fixed order:
 * message box, file dialog, popup menu, text entry, then the controls. A press records its
 * control, time, position and button to detect double clicks, and it captures its target until
 * release. Moves while captured become drags, or a resize that is applied later; otherwise they
 * update the hovered control and the tooltip wait. Wheel and key events follow the same order of
 * precedence.
 */
#include <cmath>

#include "platform/iplug/graphics/ICornerResizerControl.h"
#include "platform/iplug/graphics/IGraphics.h"
#include "platform/iplug/graphics/IMessageBoxControl.h"
#include "platform/iplug/graphics/IPopupMenuControl.h"
#include "platform/iplug/graphics/ITextEntryControl.h"

// Mouse and key routing. Every entry point runs on the UI thread with the editor lock held.

namespace iplug::igraphics
{
namespace
{
// A second press counts as a double click when it is within 0.5 s and 4 window pixels of the
// first, on the same control and with the same button.
constexpr double kDoubleClickSeconds = 0.5;
constexpr float kDoubleClickWindowPixels = 4.f;
} // namespace

IControl* IGraphics::ListControlAt(float x, float y) const
{
  // The list is walked from the end, so the last control added wins where controls overlap.
  for (int i = NControls() - 1; i >= 0; --i)
  {
    IControl* c = mControls[static_cast<size_t>(i)].get();
    if (c->IsHidden() || c->GetIgnoreMouse()) continue;
    // Disabled controls take the mouse only if they ask for it.
    if (c->IsDisabled() && !c->GetWantsMouseWhenDisabled()) continue;
    if (c->GetTargetRECT().Contains(x, y)) return c;
  }
  return nullptr;
}

IControl* IGraphics::MouseTargetAt(float x, float y) const
{
  // The corner resizer is tested before the control list, so it wins over any control under it.
  if (mCornerResizer && !mCornerResizer->IsHidden() && mCornerResizer->GetTargetRECT().Contains(x, y))
    return mCornerResizer.get();
  return ListControlAt(x, y);
}

void IGraphics::SetHovered(IControl* control, float x, float y, const IMouseMod& mod)
{
  // Leave events and tooltip hiding happen only when the hovered control changes.
  if (control != mHovered)
  {
    if (mHovered) mHovered->OnLeave();
    mHovered = control;
    mTooltip->HideTip();
  }
  // A tooltip needs the pointer to rest: every move starts the wait again.
  mHoverSince = mNow;
  mTipAllowed = true;
  mMouseOverIdx = control ? GetControlIdx(control) : -1;
  if (control) control->OnHover(x, y, mod);
}

void IGraphics::EndHover()
{
  if (mHovered) mHovered->OnLeave();
  mHovered = nullptr;
  mMouseOverIdx = -1;
  HideTooltip();
}

void IGraphics::HideTooltip()
{
  mTooltip->HideTip();
  mTipAllowed = false; // until the pointer moves again
}

void IGraphics::OnMouseDown(float winX, float winY, const IMouseMod& mod, double timeSeconds)
{
  AssertUIThread();
  mNow = timeSeconds;
  // Positions are divided by the draw scale into editor pixels, so window x 300 at scale 2 becomes
  // 150.
  const float x = winX / mDrawScale, y = winY / mDrawScale;
  HideTooltip();
  if (MessageBoxOpen())
  {
    mMessageBox->OnPress(x, y, mod);
    return;
  }
  if (FileDialogRunning()) return;
  if (!IsPopupMenuCollapsed())
  {
    // The second press of a double click whose first press opened the menu is part of that
    // click: the menu stays open.
    const bool secondOfOpener = mLastPressControl && mLastPressControl == mPopupMenu->GetCaller() &&
                                mod.R == mLastPressRight && timeSeconds - mLastPressTime <= kDoubleClickSeconds &&
                                std::fabs(winX - mLastPressWinX) <= kDoubleClickWindowPixels &&
                                std::fabs(winY - mLastPressWinY) <= kDoubleClickWindowPixels;
    // The remembered press is cleared, so a later press cannot pair with it.
    mLastPressControl = nullptr;
    if (!secondOfOpener) mPopupMenu->OnPress(x, y, mod);
    return;
  }
  if (TextEntryOpen())
  {
    // A press outside the text entry cancels it, and that press goes no further.
    if (mTextEntry->GetRECT().Contains(x, y))
      mTextEntry->OnPress(x, y, mod);
    else
      mTextEntry->Cancel();
    return;
  }

  IControl* target = MouseTargetAt(x, y);
  const bool isDouble = target && target == mLastPressControl && mod.R == mLastPressRight &&
                        timeSeconds - mLastPressTime <= kDoubleClickSeconds &&
                        std::fabs(winX - mLastPressWinX) <= kDoubleClickWindowPixels &&
                        std::fabs(winY - mLastPressWinY) <= kDoubleClickWindowPixels;
  // A double click ends the sequence: a third press starts a new one.
  mLastPressControl = isDouble ? nullptr : target;
  mLastPressTime = timeSeconds;
  mLastPressWinX = winX;
  mLastPressWinY = winY;
  mLastPressRight = mod.R;
  // A press on empty space is still recorded, which ends any double-click sequence in progress.
  if (!target) return;

  mCapture = target;
  mButtonHeld = true;
  mLastX = x;
  mLastY = y;
  // Controls that treat double clicks as single clicks get a second OnPress instead.
  if (isDouble && !target->GetDblAsSingleClick())
    target->OnDoubleClick(x, y, mod);
  else
    target->OnPress(x, y, mod);
}

void IGraphics::OnMouseUp(float winX, float winY, const IMouseMod& mod)
{
  AssertUIThread();
  const float x = winX / mDrawScale, y = winY / mDrawScale;
  // Capture and button state are cleared before OnRelease runs.
  IControl* captured = mCapture;
  mCapture = nullptr;
  mButtonHeld = false;
  if (mResizingInProgress)
  {
    mResizingInProgress = false;
    // The resizer is repainted when its gesture ends.
    if (mCornerResizer) mCornerResizer->SetDirty(false);
  }
  if (captured) captured->OnRelease(x, y, mod);
}

void IGraphics::OnMouseMove(float winX, float winY, const IMouseMod& mod)
{
  AssertUIThread();
  const float x = winX / mDrawScale, y = winY / mDrawScale;
  // Drags need both a captured control and a held button.
  if (mCapture && mButtonHeld)
  {
    if (mResizingInProgress)
    {
      // Applied by the next frame, so one frame sees at most one resize.
      mGestureLastX = winX;
      mGestureLastY = winY;
      mGesturePending = true;
      return;
    }
    const float dX = x - mLastX, dY = y - mLastY;
    mLastX = x;
    mLastY = y;
    // Deltas are in editor pixels, and moves that produce no change are not passed on.
    if (dX != 0.f || dY != 0.f) mCapture->OnDragBy(x, y, dX, dY, mod);
    return;
  }
  mLastX = x;
  mLastY = y;
  if (!IsPopupMenuCollapsed())
  {
    mPopupMenu->OnHover(x, y, mod);
    return;
  }
  // Hover does not change while a modal is open or while mouse-over is turned off.
  if (ModalOpen() || !mEnableMouseOver) return;
  SetHovered(MouseTargetAt(x, y), x, y, mod);
}

void IGraphics::OnMouseWheel(float winX, float winY, const IMouseMod& mod, float notches)
{
  AssertUIThread();
  const float x = winX / mDrawScale, y = winY / mDrawScale;
  HideTooltip();
  // The tooltip is hidden even for wheel events that are then ignored, such as zero or non-finite
  // notches.
  if (!std::isfinite(notches) || notches == 0.f) return;
  if (MessageBoxOpen() || FileDialogRunning() || TextEntryOpen()) return;
  if (!IsPopupMenuCollapsed())
  {
    mPopupMenu->OnWheel(x, y, mod, notches);
    return;
  }
  if (IControl* target = MouseTargetAt(x, y)) target->OnWheel(x, y, mod, notches);
}

void IGraphics::OnMouseOut()
{
  AssertUIThread();
  EndHover();
}

bool IGraphics::OnKeyDown(const IKeyPress& key)
{
  AssertUIThread();
  // Returning false tells the caller that no layer used the key. A running file dialog swallows
  // keys.
  if (MessageBoxOpen()) return mMessageBox->OnKey(key);
  if (FileDialogRunning()) return true;
  if (!IsPopupMenuCollapsed()) return mPopupMenu->OnKey(key);
  if (TextEntryOpen()) return mTextEntry->OnKey(key);
  return false;
}
} // namespace iplug::igraphics
