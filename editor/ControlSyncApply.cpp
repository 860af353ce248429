/*
 * Reads the plug-in's mirrors into a ControlSyncInput and runs the pure ComputeControlSync on it.
 * The resulting view is then applied to the open editor: tooltips, knob hover text, the one
 * visible meter reference control, the live or off face of each meter, and which saturation
 * controls are enabled.
 */
#include "editor/ControlApply.h"
#include "editor/ControlSync.h"
#include "editor/IBKnobMultiControlKS.h"
#include "platform/iplug/graphics/IGraphics.h"
#include "plugin/Ombrelnogpu.h"

ControlSyncInput ReadControlSyncInput(const Ombrelnogpu& p)
{
  ControlSyncInput in;
  in.mTooltips = p.mTooltips;
  in.mHideKnobText = p.mHideKnobText;
  in.mMeterType = p.mMeterMode;
  in.mBypass = p.mBypass;
  in.mHostBypass = p.GetBypassed();
  in.mStereoOutput = p.IsStereoOutput();
  in.mDisplayMode = p.mMeterDisplayMode;
  in.mSatMode = p.mSatMode;
  return in;
}

void Ombrelnogpu::SyncEditorControls()
{
  // Only the thread that holds the editor may touch its controls.
  iplug::igraphics::IGraphics* ui = EditorOpenHere();
  // Nothing is applied before the layout is done or while the editor has no controls.
  if (!ui || !mLayoutDone || ui->NControls() < 1) return;
  const ControlSyncView view = ComputeControlSync(ReadControlSyncInput(*this));

  ui->EnableTooltips(view.mTooltips);
  for (int idx : mKnobControls)
    if (auto* knob = dynamic_cast<IBKnobMultiControlKS*>(ui->GetControl(idx))) knob->mShowValueOnHover = view.mShowValueOnHover;

  // HideControl takes a parameter index and hides all controls bound to it. Every reference
  // parameter except the shown one is hidden, and with -1 shown all are hidden.
  for (int i = 0; i < kNumMeterRefs; ++i) ui->HideControl(RefParamAt(i), RefParamAt(i) != view.mRefParamShown);

  const MeterControlIdx& left = mMeterCtrls[0];
  const MeterControlIdx& right = mMeterCtrls[1];
  // Each face and its off face get opposite flags, so one of each pair shows.
  ShowControl(*ui, left.mFace, view.mLeftLive);
  ShowControl(*ui, left.mOffFace, !view.mLeftLive);
  ShowControl(*ui, right.mFace, view.mRightLive);
  ShowControl(*ui, right.mOffFace, !view.mRightLive);

  // DisableControl also works by parameter index, greying out every control of a disabled
  // saturation parameter.
  for (int i = 0; i < kNumSatControls; ++i) ui->DisableControl(SatParamAt(i), !view.mSatEnabled[static_cast<size_t>(i)]);
}
