/*
 * Routes parameter changes and action ids into the instance. OnParamChange drops changes from
 * sources past kUI and host writes to non-automatable parameters, sends parameter indices to
 * HandleParameter and other ids to HandleAction, then runs RunLatencyTail. HandleParameter copies
 * each value into its mirror and, mostly only when it differs, runs the matching set-up (InitDsp,
 * clippers, saturators, meters) or asks for editor work. RequestEditorWork raises a flag that is
 * served at once on the UI thread and by the idle tick otherwise. GUI Scale changes only set
 * mGUIScale and mResizePending; the idle tick does the resize.
 */
#include "plugin/Ombrelnogpu.h"

#include "editor/PresetFileSource.h"
#include "editor/PresetSaveMessage.h"
#include "platform/iplug/graphics/IGraphics.h"

#include <cstring>

#include "engine/Oversampler.h"
#include "plugin/persistence/PresetName.h"

namespace
{
// Negated equality, so a NaN counts as different from any value, itself included, and is still
// stored.
bool Differs(double a, double b) { return !(a == b); }
} // namespace

void Ombrelnogpu::OnParamChange(int paramIdx, iplug::EParamSource source, int /*sampleOffset*/)
{
  // Any source that follows kUI in the enum is ignored.
  if (source > iplug::kUI) return;
  // A host write to a parameter that cannot be automated, such as GUI Scale, stops here; the idle
  // tick reads GUI Scale straight from the parameter.
  if (source == iplug::kHost)
    if (const iplug::IParam* p = GetParam(paramIdx); p && !p->GetCanAutomate()) return;

  // Indices 0 to kNumParams - 1 are parameters; any other id, negative included, is an action.
  if (paramIdx >= 0 && paramIdx < kNumParams)
    HandleParameter(paramIdx, source);
  else
    HandleAction(paramIdx);

  // Runs after every accepted change, even one that changed nothing, so the oversampling latency
  // is rechecked each time.
  RunLatencyTail();
}

void Ombrelnogpu::HandleParameter(int idx, iplug::EParamSource source)
{
  const iplug::IParam* param = GetParam(idx);
  if (!param) return;
  const double value = param->Value();
  // Truncates toward zero: a stored 2.7 reads as 2 for every int mirror below.
  const int intValue = static_cast<int>(value);

  switch (idx)
  {
    case kGUI_scale:
      if (Differs(value, mGUIScale)) AdoptGUIScale(value);
      break;
    case kGUI_tooltips:
      if (intValue != mTooltips)
      {
        mTooltips = intValue;
        RequestEditorWork(mTooltipsPending);
      }
      break;
    case kProc_oversampling:
      if (intValue != mOSMode)
      {
        mOSMode = intValue;
        // Switches the factor; the fresh meters it swaps in are the meter reset of the switch.
        InitDsp();
      }
      break;
    case kProc_bypass:
      if (intValue != mBypass)
      {
        mBypass = intValue;
        RequestEditorWork(mSyncPending);
      }
      break;
    case kClipoffon: mClipOn = intValue; break;
    case kClipCeiling:
      if (Differs(value, mClipCeiling))
      {
        mClipCeiling = value;
        // Editing the ceiling while the clipper is off and the mouse is over the ceiling control
        // also switches the clipper on.
        AutoSwitchOnSection(kClipCeiling, mClipOn, kClipoffon, 1);
        SetupClippers();
      }
      break;
    case kMeter_displaymode:
      if (intValue != mMeterDisplayMode)
      {
        mMeterDisplayMode = intValue;
        RequestEditorWork(mSyncPending);
      }
      break;
    case kMeter_mode:
      if (intValue != mMeterMode)
      {
        mMeterMode = intValue;
        ChangeMeterType(mMeterMode);
        RequestEditorWork(mSyncPending);
      }
      break;
    case kMeter_refVU: mRefVU = value; break;
    case kMeter_refEBUSL: mRefEBUSL = value; break;
    case kMeter_refEBUML: mRefEBUML = value; break;
    case kMeter_refRMS: mRefRMS = value; break;
    case kMeter_refPEAK: mRefPEAK = value; break;
    case kMon_mode: mMonMode = intValue; break;
    case kMon_inplace: mMonInplace = intValue; break;
    case kSat_offon: mSatOn = intValue; break;
    case kSat_ProcMode: mSatProcMode = intValue; break;
    case kSat_mode:
      if (intValue != mSatMode)
      {
        mSatMode = intValue;
        UpdateSaturationParams();
        AutoSwitchOnSection(kSat_mode, mSatOn, kSat_offon, 1);
        RequestEditorWork(mSyncPending);
      }
      break;
    case kSat_stages:
    case kSat_driveeven:
    case kSat_driveodd:
    case kSat_fluctuation:
      // All five saturation parameters are read again, so a change to any one of them refreshes
      // the saturators once.
      if (RefreshSaturationMirrors())
      {
        UpdateSaturationParams();
        AutoSwitchOnSection(idx, mSatOn, kSat_offon, 1);
      }
      break;
    case kGUI_hideknobtext:
      mHideKnobText = intValue;
      RequestEditorWork(mSyncPending);
      break;
    case kProc_inputtrim:
      if (Differs(value, mInputTrim))
      {
        mInputTrim = value;
        // Only editor edits are linked: input trim 3 sets output trim to -3. Host automation of
        // input trim leaves output trim alone.
        if (source == iplug::kUI && mLinkTrim != 0)
        {
          SetParamIfChanged(kProc_outputtrim, -value, false);
          // The mirror takes what the parameter now holds rather than -value.
          mOutputTrim = GetParam(kProc_outputtrim)->Value();
        }
      }
      break;
    case kProc_outputtrim: mOutputTrim = value; break;
    case kProc_forcemono: mForceMono = intValue; break;
    case kProc_linktrim: mLinkTrim = intValue; break;
    // Only the idle tick's automatic update-check step reads it; it follows the parameter.
    case kGUI_updatecheck: mOnlineUpdateCheck = intValue; break;
    case kProc_clipposition: mClipPosition = intValue; break;
    case kProc_mix: mMix = value; break;
    default: break;
  }
}

bool Ombrelnogpu::RefreshSaturationMirrors()
{
  bool changed = false;
  auto refreshInt = [&](int idx, Mirror<int>& mirror) {
    const int v = GetParam(idx)->Int();
    if (v != mirror)
    {
      mirror = v;
      changed = true;
    }
  };
  auto refreshDouble = [&](int idx, Mirror<double>& mirror) {
    const double v = GetParam(idx)->Value();
    if (Differs(v, mirror))
    {
      mirror = v;
      changed = true;
    }
  };
  refreshInt(kSat_mode, mSatMode);
  refreshInt(kSat_stages, mSatStages);
  refreshDouble(kSat_driveeven, mSatDriveEven);
  refreshDouble(kSat_driveodd, mSatDriveOdd);
  refreshDouble(kSat_fluctuation, mSatFluctuation);
  return changed;
}

void Ombrelnogpu::HandleAction(int id)
{
  switch (id)
  {
    case kAct_about:
      // Raised at most once until the idle tick takes it. Without an open editor on this thread
      // the request is dropped.
      if (EditorOpenHere() && !mAboutRequested.IsRaised()) mAboutRequested.Raise();
      break;
    case kAct_updatecheck:
      if (EditorOpenHere() && !mUpdateCheckRequested.IsRaised()) mUpdateCheckRequested.Raise();
      break;
    case kAct_presetload:
    case kAct_presetsave:
    case kAct_presetsavedefault:
    case kAct_presetrescan: HandlePresetAction(id); break;
    case kAct_guiscalefromeditor:
      if (iplug::igraphics::IGraphics* ui = EditorOpenHere())
      {
        // The editor was made at the scale in single precision: that is no change, and copying
        // it back would move a scale such as 1.234568 by a rounding step at every opening.
        if (ui->GetDrawScale() == static_cast<float>(mGUIScale.Get())) break;
        // Opened at the previous editor's scale after a state set GUI Scale: the next idle tick
        // resizes to GUI Scale, so copying the old scale back would undo the state.
        if (mScaleSetWhileClosed.load()) break;
        // The editor's draw scale becomes GUI Scale, both in the mirror and in the parameter sent
        // to the host.
        mGUIScale = ui->GetDrawScale();
        SetParamIfChanged(kGUI_scale, mGUIScale, false);
      }
      break;
    case kAct_guiscalereset:
      // The mirror is set before the parameter is sent, so the echo that comes back through
      // HandleParameter finds no difference.
      mGUIScale = 1.0;
      SetParamIfChanged(kGUI_scale, 1.0, false);
      mResizePending.Raise();
      break;
    case kAct_guiscalemin:
      mGUIScale = GetParam(kGUI_scale)->GetMin();
      SetParamIfChanged(kGUI_scale, mGUIScale, false);
      mResizePending.Raise();
      break;
    case kAct_meterreset: ResetMeters(); break;
    case kGUI_fixedscale:
    {
      // The fixed-scale choice lives among the GUI-only parameters, indexed from
      // mGUIOnlyParamBase; that is why its id arrives here as an action.
      const int choice = mGUIOnlyParams[static_cast<size_t>(kGUI_fixedscale - mGUIOnlyParamBase)]->Int();
      mGUIScale = FixedGUIScaleToScale(choice);
      SetParamIfChanged(kGUI_scale, mGUIScale, false);
      mResizePending.Raise();
      break;
    }
    default: break;
  }
}

iplug::igraphics::IGraphics* Ombrelnogpu::EditorOpenHere() const { return IsUIThread() ? GetOpenUI() : nullptr; }

void Ombrelnogpu::AdoptGUIScale(double scale)
{
  mGUIScale = scale;
  // With no editor open, this keeps the next editor from copying its old scale back through
  // kAct_guiscalefromeditor; the idle resize clears it.
  if (!mUIOpen) mScaleSetWhileClosed = true;
  mResizePending.Raise();
}

void Ombrelnogpu::RequestEditorWork(RequestFlag& flag)
{
  // The editor is touched only on the UI thread; other threads leave the work to the idle tick.
  flag.Raise();
  // On the UI thread the flags raised so far are served now; elsewhere they stay raised for the
  // next idle tick.
  if (IsUIThread()) ServeEditorRequests();
}

int Ombrelnogpu::AutoSwitchOnSection(int editedIdx, Mirror<int>& mirror, int switchIdx, int onValue)
{
  iplug::igraphics::IGraphics* ui = EditorOpenHere();
  // Before the layout, with no controls or away from the UI thread, the mirror is returned
  // untouched.
  if (!ui || !mLayoutDone || ui->NControls() < 1) return mirror;
  const int over = ui->GetMouseOver();
  const int overParam = over >= 0 ? ui->GetControlParamIdx(over) : -1;
  // editedIdx -1 switches on whatever the mouse is over. Otherwise the edited control must be
  // under the mouse, so automation or preset loads never switch a section on. A mirror below 1
  // means the section is off.
  if ((editedIdx == -1 || overParam == editedIdx) && mirror < 1)
  {
    mirror = onValue;
    // An edit of its own, so hosts that record touched parameters record the switch too.
    const iplug::IParam* sw = GetParam(switchIdx);
    if (sw && sw->Int() != onValue)
    {
      BeginInformHostOfParamChange(switchIdx);
      // Wrapped in begin and end so the host sees a complete gesture on the switch.
      SetIntParamIfChanged(switchIdx, onValue);
      EndInformHostOfParamChange(switchIdx);
    }
  }
  return mirror;
}

void Ombrelnogpu::SetIntParamIfChanged(int paramIdx, int value)
{
  // No send when the parameter already holds the value, so an echo through OnParamChange cannot
  // start.
  if (GetParam(paramIdx)->Int() == value) return;
  SendParameterValueFromDelegate(paramIdx, value, false);
}

void Ombrelnogpu::SetParamIfChanged(int paramIdx, double value, bool normalized)
{
  const iplug::IParam* p = GetParam(paramIdx);
  // Compares in the same domain as the value, normalized or plain, before sending.
  if (normalized ? p->GetNormalized() == value : p->Value() == value) return;
  SendParameterValueFromDelegate(paramIdx, value, normalized);
}

void Ombrelnogpu::HandlePresetAction(int id)
{
  iplug::igraphics::IGraphics* ui = EditorOpenHere();
  if (!ui) return;
  switch (id)
  {
    case kAct_presetload:
    case kAct_presetsave:
    {
      // A cancelled file dialog leaves the name empty.
      const auto* source = dynamic_cast<const PresetFileSource*>(ui->GetControlWithTag(kPresetMenuTag));
      const std::string path = source ? source->ChosenFile() : std::string();
      // A cancelled dialog, or no preset menu control with that tag, makes the action do nothing.
      if (path.empty()) return;
      if (id == kAct_presetload)
      {
        const EditorRecall recall(*this);
        _LoadPresetXML(*this, path, nullptr, false, false, false);
      }
      // A failed save is told, so the user never believes a preset is kept that is not.
      else if (PresetSaveFailure failure; !SavePresetXML(*this, path, PresetNameFromPath(path), &failure))
        ShowMessageBox(PresetNotSavedText(failure.mPath, failure.mReason), "Save preset");
      break;
    }
    case kAct_presetsavedefault:
      // A failed default save shows its path and reason, like a failed preset save.
      if (PresetSaveFailure failure; !SaveDefaultPresetXML(*this, mFormatDataFolder, &failure))
        ShowMessageBox(PresetNotSavedText(failure.mPath, failure.mReason), "Save as default");
      break;
    // Runs only with an open editor on the UI thread, as the check at the top requires.
    case kAct_presetrescan: RescanUserPresets(); break;
    default: break;
  }
}
