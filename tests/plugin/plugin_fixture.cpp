#include "PluginFixture.h"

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
  Ombrelnogpu* plugin = CreatePluginInstance(iplug::InstanceInfo{});
  return std::make_unique<iplug::testing::HostHarness>(std::unique_ptr<iplug::IPlugAPIBase>(plugin));
}

FakeGraphics& OpenFakeEditor(Ombrelnogpu& plugin)
{
  FakeGraphics* graphics = nullptr;
  plugin.mMakeGraphicsFunc = [&graphics]() {
    graphics = new FakeGraphics;
    for (int i = 0; i < kNumParams; ++i) graphics->controlParams.push_back(i);
    return graphics;
  };
  plugin.mLayoutFunc = [&plugin](iplug::IGraphics*) { plugin.mLayoutDone = true; };
  plugin.OpenWindow(nullptr);
  return *graphics;
}
