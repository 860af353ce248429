/*
 * Implements the editor knob. A press records the value as the start of a drag; each drag then
 * adds the mouse travel to that unsnapped value and stores it snapped to the parameter's step. The
 * wheel either steps by parameter units or uses a key-dependent wheel step. A double click opens a
 * text field over the value read-out, remembering which control the mouse was over so the typed
 * value can be applied under that control. Paint and the text field share one box size, measured
 * from a placeholder of zeros.
 */
#include "editor/IBKnobMultiControlKS.h"

#include "editor/KnobMath.h"
#include "platform/iplug/IPlugParameter.h"
#include "platform/iplug/graphics/IGraphics.h"

using namespace iplug::igraphics;

// A placeholder length of 4 gives "0000", so the box is as wide as four zeros in the knob's font.
// A length of zero or less gives an empty placeholder.
IBKnobMultiControlKS::IBKnobMultiControlKS(int x, int y, int paramIdx, const IBitmap& bitmap, const IText& text,
                                           const IColor& valueBackground, int placeholderLength, int direction,
                                           double gearing, bool disablePrompt, bool showValueOnHover,
                                           bool showLabel, int valueTextVAlign, bool alwaysShowValue,
                                           bool fillValueBackground, float valueTextOffset)
  : IBKnobControl(static_cast<float>(x), static_cast<float>(y), bitmap, paramIdx, direction, gearing),
    mShowValueOnHover(showValueOnHover), mShowLabel(showLabel), mAlwaysShowValue(alwaysShowValue),
    mFillValueBackground(fillValueBackground), mValueBackground(valueBackground), mValueTextVAlign(valueTextVAlign),
    mValuePlaceholder(static_cast<size_t>(placeholderLength > 0 ? placeholderLength : 0), '0'),
    mValueTextOffset(valueTextOffset)
{
  // OnPress reads this flag and hides the cursor for the drag; OnRelease shows it again.
  mHideCursorOnDrag = true;
  SetTextStyle(text);
  SetTextEntryLength(placeholderLength);
  DisablePrompt(disablePrompt);
}

void IBKnobMultiControlKS::OnPress(float x, float y, const IMouseMod& mod)
{
  mMouseDown = true;
  // This is the drag accumulator that OnDragBy adds to.
  mMouseDragValue = GetValue();
  if (mHideCursorOnDrag && GetUI()) GetUI()->HideMouseCursor(true, true);
  if (mKeys.ResetHeld(mod))
  {
    SetValueToDefault(GetValIdxForPos(x, y));
    // A drag that goes on after the key is let go starts from the default, not the old value.
    mMouseDragValue = GetValue();
  }
}

void IBKnobMultiControlKS::OnRelease(float, float, const IMouseMod&)
{
  mMouseDown = false;
  if (GetUI()) GetUI()->HideMouseCursor(false);
}

void IBKnobMultiControlKS::OnDragBy(float, float, float dX, float dY, const IMouseMod& mod)
{
  // While the reset key is held, the value stays at the default set in OnPress.
  if (mKeys.ResetHeld(mod)) return;
  // The fine key passes ten times the gearing on to DragValue.
  const double gearing = mKeys.FineHeld(mod) ? mGearing * 10.0 : mGearing;
  const IRECT& r = GetTargetRECT();
  // Direction 0 is vertical and uses r.T - r.B, which is the negative height. Direction 2 is
  // vertical with dY negated. Any other direction is horizontal over the width.
  if (mDirection == 0)
    mMouseDragValue = knobmath::DragValue(mMouseDragValue, dY, r.T - r.B, gearing);
  else if (mDirection == 2)
    mMouseDragValue = knobmath::DragValue(mMouseDragValue, -dY, r.T - r.B, gearing);
  else
    mMouseDragValue = knobmath::DragValue(mMouseDragValue, dX, r.R - r.L, gearing);
  // Only the sent value is snapped. The accumulator keeps the exact travel, so moves smaller than
  // one step add up until the next step is crossed.
  SetValue(knobmath::TruncateToStep(mMouseDragValue, GetParam()));
  SetDirty(true);
}

void IBKnobMultiControlKS::OnWheel(float x, float y, const IMouseMod& mod, float d)
{
  // In unit mode only the sign of the wheel delta counts: each notch moves one unit up or down.
  if (mUnitWheel)
  {
    StepValueByUnits(x, y, mod, d > 0.f ? 1 : -1);
  }
  else
  {
    // Stored unclamped; sending clamps, so a notch past either end sends the end again.
    SetValue(knobmath::WheelValue(GetValue(), d, mKeys.WheelStep(mod), GetParam()));
  }
  SetDirty(true);
}

void IBKnobMultiControlKS::StepValueByUnits(float, float, const IMouseMod& mod, int direction)
{
  // Does nothing when the control has no parameter. The Ctrl and Shift states are passed on to
  // StepByUnits.
  if (const iplug::IParam* param = GetParam()) SetValue(knobmath::StepByUnits(*param, mod.C, mod.S, direction));
}

void IBKnobMultiControlKS::OnDoubleClick(float x, float y, const IMouseMod&)
{
  // Double clicks do nothing while the prompt is disabled or before the control is attached to a
  // UI.
  if (IsPromptDisabled() || !GetUI()) return;
  // Saved here for ApplyTypedValue, which runs after the text field may have taken the mouse.
  mSavedMouseOverIdx = GetUI()->GetMouseOver();
  IRECT box = GetValueTextBounds();
  // This shift matches the one in Paint, so the entry field lies over the shown text.
  if (GetTextStyle().mAlign == EAlign::Far) box.R += mValueTextOffset;
  PromptUserInput(box, GetValIdxForPos(x, y));
}

void IBKnobMultiControlKS::ApplyTypedValue(double normalized, int valIdx)
{
  // The section switch-on asks which control is under the mouse; during this change that is the
  // knob, although the pointer may have moved to the text field.
  IGraphics* ui = GetUI();
  if (!ui)
  {
    IBKnobControl::ApplyTypedValue(normalized, valIdx);
    return;
  }
  // Puts the knob back as the mouse-over control for the duration of the base call, then restores
  // whatever the UI had before.
  const int current = ui->GetMouseOver();
  ui->SetMouseOverIdx(mSavedMouseOverIdx);
  IBKnobControl::ApplyTypedValue(normalized, valIdx);
  ui->SetMouseOverIdx(current);
}

void IBKnobMultiControlKS::Paint(IGraphics& g)
{
  DrawBitmap(g, *this);
  // The read-out is drawn only when the knob is hovered and mShowValueOnHover is set, or when
  // mAlwaysShowValue is set.
  if (!((IsHovered() && mShowValueOnHover) || mAlwaysShowValue)) return;
  const iplug::IParam* param = GetParam();
  if (!param) return;
  const double value = param->Value();
  std::string text = param->GetDisplay(value);
  // The label is added after a space only when labels are on and the label is not empty.
  if (const char* label = param->GetLabelForDisplay(value); mShowLabel && *label) text += std::string(" ") + label;

  IText style = GetTextStyle();
  // A disabled knob draws its text at half the alpha.
  if (IsDisabled()) style.mFGColor.A /= 2;
  IRECT box = GetValueTextBounds();
  // The background is filled before the Far-alignment shift, so the fill keeps the placeholder's
  // box while the text moves right.
  if (mFillValueBackground) g.FillRect(mValueBackground, box);
  if (style.mAlign == EAlign::Far) box.R += mValueTextOffset;
  g.DrawText(style, text.c_str(), box);
}

IRECT IBKnobMultiControlKS::GetValueTextBounds() const
{
  IGraphics* ui = GetUI();
  // With no UI there is no font to measure, so the box is empty.
  if (!ui) return IRECT();
  IRECT measured;
  // The box is sized from the placeholder rather than the value text, so it keeps its size as the
  // value changes.
  const float w = ui->MeasureText(GetTextStyle(), mValuePlaceholder.c_str(), measured);
  const float h = measured.H();
  const IRECT& r = GetRECT();
  const float cx = r.MW();
  switch (mValueTextVAlign)
  {
    case 0: return IRECT(cx - w / 2, r.T, cx + w / 2, r.T + h);
    case 1: return IRECT(cx - w / 2, r.MH() - h / 2, cx + w / 2, r.MH() + h / 2);
    case 2: return IRECT(cx - w / 2, r.B - h, cx + w / 2, r.B);
    // Any alignment other than 0, 1 or 2 takes its top and bottom from the measured rectangle
    // itself, not from the knob's bounds.
    default: return IRECT(cx - w / 2, measured.T, cx + w / 2, measured.B);
  }
}
