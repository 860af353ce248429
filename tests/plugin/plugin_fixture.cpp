#include "PluginFixture.h"

#include "editor/PresetFileSource.h"

// An index with no mirrored member yields 0.0.
double MirrorOf(const Ombrelnogpu& p, int paramIdx)
{
  switch (paramIdx)
  {
    case kGUI_scale: return p.mGUIScale;
    case kGUI_tooltips: return p.mTooltips;
    case kProc_oversampling: return p.mOSMode;
    case kProc_bypass: return p.mBypass;
    case kClipoffon: return p.mClipOn;
    case kClipCeiling: return p.mClipCeiling;
    case kMeter_displaymode: return p.mMeterDisplayMode;
    case kMeter_mode: return p.mMeterMode;
    case kMeter_refVU: return p.mRefVU;
    case kMeter_refEBUSL: return p.mRefEBUSL;
    case kMeter_refEBUML: return p.mRefEBUML;
    case kMeter_refRMS: return p.mRefRMS;
    case kMeter_refPEAK: return p.mRefPEAK;
    case kMon_mode: return p.mMonMode;
    case kMon_inplace: return p.mMonInplace;
    case kSat_offon: return p.mSatOn;
    case kSat_ProcMode: return p.mSatProcMode;
    case kSat_mode: return p.mSatMode;
    case kSat_stages: return p.mSatStages;
    case kSat_driveeven: return p.mSatDriveEven;
    case kSat_driveodd: return p.mSatDriveOdd;
    case kSat_fluctuation: return p.mSatFluctuation;
    case kGUI_hideknobtext: return p.mHideKnobText;
    case kProc_inputtrim: return p.mInputTrim;
    case kProc_outputtrim: return p.mOutputTrim;
    case kProc_forcemono: return p.mForceMono;
    case kProc_linktrim: return p.mLinkTrim;
    case kGUI_updatecheck: return p.mOnlineUpdateCheck;
    case kProc_clipposition: return p.mClipPosition;
    case kProc_mix: return p.mMix;
    default: return 0.0;
  }
}

std::unique_ptr<iplug::testing::HostHarness> MakeHostedPlugin()
{
  // The harness takes ownership of the new instance through the unique_ptr.
  Ombrelnogpu* plugin = CreatePluginInstance(iplug::InstanceInfo{});
  return std::make_unique<iplug::testing::HostHarness>(std::unique_ptr<iplug::IPlugAPIBase>(plugin));
}

namespace
{
// A control that reports whatever path was last stored in mPath as the chosen preset file.
class PresetMenuStandIn : public iplug::igraphics::IControl, public PresetFileSource
{
public:
  PresetMenuStandIn() : IControl(iplug::igraphics::IRECT()) {}
  const std::string& ChosenFile() const override { return mPath; }
  std::string mPath;
};
} // namespace

FakeGraphics::FakeGraphics(iplug::igraphics::IGEditorDelegate& delegate)
  : IGraphics(delegate, config::kEditorWidth, config::kEditorHeight, 60, 1.f)
{
}

void FakeGraphics::Resize(int w, int h, float scale)
{
  resizes.push_back({w, h, scale});
  IGraphics::Resize(w, h, scale);
}

void FakeGraphics::EnableTooltips(bool enable)
{
  tooltips = enable ? 1 : 0;
  IGraphics::EnableTooltips(enable);
}

void FakeGraphics::SetControlValueFromDelegate(int paramIdx, double value, bool normalized)
{
  controlValues.push_back({paramIdx, value, normalized});
  IGraphics::SetControlValueFromDelegate(paramIdx, value, normalized);
}

void FakeGraphics::OpenMenu()
{
  mMenu.Clear();
  mMenu.AddItem("item");
  // The menu is attached to control 0, so the layout must already have run.
  CreatePopupMenu(*GetControl(0), mMenu, GetControl(0)->GetRECT());
}

void FakeGraphics::DismissMenu() { OnKeyDown({iplug::igraphics::EKey::Escape, 0, false, false, false}); }

void FakeGraphics::SetPresetFileName(const std::string& path)
{
  // The static_cast holds only because the layout attaches a PresetMenuStandIn under
  // kPresetMenuTag.
  static_cast<PresetMenuStandIn*>(GetControlWithTag(kPresetMenuTag))->mPath = path;
}

FakeGraphics& OpenFakeEditor(Ombrelnogpu& plugin)
{
  FakeGraphics* graphics = nullptr;
  plugin.mMakeGraphicsFunc = [&graphics, &plugin]() {
    graphics = new FakeGraphics(plugin);
    return graphics;
  };
  plugin.mLayoutFunc = [&plugin](iplug::igraphics::IGraphics* g) {
    // If controls already exist, the layout is skipped, so calling it again does not attach the
    // controls twice.
    if (g->NControls() > 0) return;
    for (int i = 0; i < kNumParams; ++i) g->AttachControl(new iplug::igraphics::IControl(iplug::igraphics::IRECT(), i));
    g->AttachControl(new PresetMenuStandIn, kPresetMenuTag);
    plugin.mLayoutDone = true;
  };
  plugin.OpenWindow(nullptr);
  // graphics is set by the factory during OpenWindow, so the returned reference is valid only if
  // OpenWindow calls that factory before returning.
  return *graphics;
}
