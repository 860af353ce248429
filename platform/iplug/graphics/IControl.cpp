/*
 * Gives editor controls their base behaviour: default mouse handling, storage for the single value
 * index, and SetDirty. SetDirty clamps the value and asks the graphics object for a redraw. When
 * triggered, it also sends the value to the delegate, updates every other control bound to the
 * same parameter and runs the action function. Controls reach the plug-in only through mGraphics,
 * so before attachment they store values but send nothing.
 */
#include "platform/iplug/graphics/IControl.h"

#include <algorithm>
#include <cmath>

#include "platform/iplug/IPlugParameter.h"
#include "platform/iplug/graphics/IGEditorDelegate.h"
#include "platform/iplug/graphics/IGraphics.h"
#include "platform/iplug/graphics/IPopupMenu.h"

namespace iplug::igraphics
{
IControl::IControl(const IRECT& bounds, int paramIdx, IActionFunction action)
  : mRECT(bounds), mTargetRECT(bounds), mParamIdx(paramIdx), mActionFunc(std::move(action))
{
}

IControl::~IControl() = default;

IGEditorDelegate* IControl::GetDelegate() const { return mGraphics ? &mGraphics->GetDelegate() : nullptr; }

const IParam* IControl::GetParam(int valIdx) const
{
  const int idx = GetParamIdx(valIdx);
  if (idx < 0 || !mGraphics) return nullptr;
  return mGraphics->GetDelegate().GetParamForUI(idx);
}

// Only index 0 holds a value; other indices read 0, and SetValue ignores them.
double IControl::GetValue(int valIdx) const { return valIdx == 0 ? mValue : 0.0; }

void IControl::SetValue(double value, int valIdx)
{
  if (valIdx == 0) mValue = value;
}

int IControl::GetValIdxForPos(float, float) const { return 0; }

void IControl::OnPress(float, float, const IMouseMod& mod)
{
  // Only a right press on a bound control opens the prompt.
  if (mod.R && mParamIdx >= 0) PromptUserInput(0);
}

void IControl::OnRelease(float, float, const IMouseMod&) {}

void IControl::OnDragBy(float, float, float, float, const IMouseMod&) {}

void IControl::OnDoubleClick(float, float, const IMouseMod&)
{
  if (mParamIdx >= 0) SetValueToDefault(0);
}

void IControl::OnWheel(float, float, const IMouseMod&, float) {}

void IControl::OnHover(float, float, const IMouseMod&)
{
  // Redraws only on the transition into hover, not on every move.
  const bool changed = !mMouseIsOver;
  mMouseIsOver = true;
  if (changed) SetDirty(false);
}

void IControl::OnLeave()
{
  const bool changed = mMouseIsOver;
  mMouseIsOver = false;
  if (changed) SetDirty(false);
}

void IControl::OnScaleChanged() {}

void IControl::OnBoundsChanged() {}

void IControl::OnMenuPick(IPopupMenu* menu)
{
  if (!menu) return;
  const int picked = menu->GetChosenItemIdx();
  if (picked < 0) return;
  // Without a parameter, the item index itself is stored; SetDirty then clamps it, so item 3
  // becomes 1.0.
  double normalized = picked;
  if (const IParam* p = GetParam()) normalized = p->ToNormalized(static_cast<double>(picked));
  if (normalized != GetValue()) // only a different item changes anything
  {
    SetValue(normalized);
    SetDirty(true);
  }
}

void IControl::Paint(IGraphics&) {}

void IControl::ApplyTypedValue(double normalized, int valIdx)
{
  if (normalized == GetValue(valIdx)) return;
  SetValue(normalized, valIdx);
  SetDirty(true, valIdx);
}

void IControl::AcceptValue(double normalized, int valIdx) { SetValue(normalized, valIdx); }

void IControl::SetDisabledState(bool disabled)
{
  mDisabled = disabled;
  // Disabled controls draw at quarter opacity.
  mBlend = IBlend(disabled ? 0.25f : 1.f);
  SetDirty(false);
}

void IControl::Hide(bool hide)
{
  if (mHide == hide) return;
  mHide = hide;
  // Goes straight to the graphics object, so hiding neither clamps the value nor runs the action.
  if (mGraphics) mGraphics->ControlDirtied(*this);
}

void IControl::SetDirty(bool triggerAction, int)
{
  if (triggerAction && !std::isfinite(mValue))
  {
    // Garbage never reaches the host: the control takes the parameter's value back.
    const IParam* p = GetParam();
    mValue = p ? p->GetNormalized() : 0.0;
    if (mGraphics) mGraphics->ControlDirtied(*this);
    return;
  }
  // Without trigger, a non-finite value is kept as it is and only redrawn.
  if (std::isfinite(mValue)) mValue = std::clamp(mValue, 0.0, 1.0);
  if (mGraphics) mGraphics->ControlDirtied(*this);
  if (!triggerAction) return;
  if (mParamIdx >= 0 && mGraphics)
  {
    mGraphics->GetDelegate().SendParameterValueFromUI(mParamIdx, mValue);
    // Every other control of the parameter shows the new value too.
    const IParam* param = GetParam();
    // Read back after sending, so peers show what the parameter stored, which may differ from
    // mValue.
    const double shown = param ? param->GetNormalized() : mValue;
    for (int i = 0; i < mGraphics->NControls(); ++i)
    {
      IControl* peer = mGraphics->GetControl(i);
      if (peer == this || peer->GetParamIdx() != mParamIdx) continue;
      // Peers take the value with SetDirty(false), so they redraw without sending again or running
      // their own actions.
      peer->AcceptValue(shown, 0);
      peer->SetDirty(false);
    }
  }
  if (mActionFunc) mActionFunc(this);
}

void IControl::SetValueToDefault(int valIdx)
{
  // A valIdx of -1, the default, means index 0.
  if (const IParam* p = GetParam(valIdx < 0 ? 0 : valIdx))
  {
    mValue = p->ToNormalized(p->GetDefault());
    SetDirty(true);
  }
}

void IControl::PromptUserInput(int valIdx) { PromptUserInput(IRECT(), valIdx); }

void IControl::PromptUserInput(const IRECT& bounds, int valIdx)
{
  // Does nothing when the prompt is disabled or the control is not attached.
  if (mPromptDisabled || !mGraphics) return;
  mGraphics->PromptUserInput(*this, bounds, valIdx);
}
} // namespace iplug::igraphics
