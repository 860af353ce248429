#include "tools/render/Renderer.h"

#include <algorithm>

namespace render
{
Renderer::Renderer(double rate, int block, int channels)
  : mHost(std::make_unique<iplug::testing::HostHarness>(
      std::unique_ptr<iplug::IPlugAPIBase>(CreatePluginInstance(iplug::InstanceInfo{})))),
    mBlock(block)
{
  mHost->SetChannels(channels, channels);
  mHost->Reset(rate, block);
  // Until the processor reset sets the engine up itself, do what it will do.
  Ombrelnogpu& p = Plugin();
  os::LockGuard lock(p.mProcessLock);
  p.mLastSampleRate = rate;
  p.mLastBlockSize = block;
  p.InitDsp();
}

bool Renderer::Set(const std::string& name, const std::string& valueText, std::string& error)
{
  Ombrelnogpu& p = Plugin();
  for (int idx = 0; idx < kNumParams; ++idx)
  {
    const iplug::IParam* param = p.GetParam(idx);
    if (!param || name != param->GetName()) continue;
    double value = 0.0;
    if (!param->StringToValue(valueText, value))
    {
      error = "\"" + valueText + "\" is not a value of \"" + name + "\"";
      return false;
    }
    if (!mHost->SetParamPlainFromHost(idx, value))
    {
      error = "the plug-in refused \"" + name + "=" + valueText + "\"";
      return false;
    }
    ApplyToEngine(idx);
    return true;
  }
  error = "no parameter is named \"" + name + "\"";
  return false;
}

void Renderer::ApplyToEngine(int idx)
{
  // The mirror takes the parameter's stored value (rounded and clamped by the parameter) and the
  // engine follows, as the parameter handler will do.
  Ombrelnogpu& p = Plugin();
  const iplug::IParam* param = p.GetParam(idx);
  if (!param) return;
  const double v = param->Value();
  const int i = static_cast<int>(v);
  switch (idx)
  {
  case kGUI_scale: p.mGUIScale = v; break;
  case kGUI_tooltips: p.mTooltips = i; break;
  case kProc_oversampling:
    p.mOSMode = i;
    p.InitDsp();
    break;
  case kProc_bypass: p.mBypass = i; break;
  case kClipoffon: p.mClipOn = i; break;
  case kClipCeiling:
    p.mClipCeiling = v;
    p.SetupClippers();
    break;
  case kMeter_displaymode: p.mMeterDisplayMode = i; break;
  case kMeter_mode: p.mMeterMode = i; break;
  case kMeter_refVU: p.mRefVU = v; break;
  case kMeter_refEBUSL: p.mRefEBUSL = v; break;
  case kMeter_refEBUML: p.mRefEBUML = v; break;
  case kMeter_refRMS: p.mRefRMS = v; break;
  case kMeter_refPEAK: p.mRefPEAK = v; break;
  case kMon_mode: p.mMonMode = i; break;
  case kMon_inplace: p.mMonInplace = i; break;
  case kSat_offon: p.mSatOn = i; break;
  case kSat_ProcMode: p.mSatProcMode = i; break;
  case kSat_mode: p.mSatMode = i; break;
  case kSat_stages: p.mSatStages = i; break;
  case kSat_driveeven: p.mSatDriveEven = v; break;
  case kSat_driveodd: p.mSatDriveOdd = v; break;
  case kSat_fluctuation: p.mSatFluctuation = v; break;
  case kGUI_hideknobtext: p.mHideKnobText = i; break;
  case kProc_inputtrim: p.mInputTrim = v; break;
  case kProc_outputtrim: p.mOutputTrim = v; break;
  case kProc_forcemono: p.mForceMono = i; break;
  case kProc_linktrim: p.mLinkTrim = i; break;
  case kGUI_updatecheck: p.mOnlineUpdateCheck = i; break;
  case kProc_clipposition: p.mClipPosition = i; break;
  case kProc_mix: p.mMix = v; break;
  default: break;
  }
  if (idx >= kSat_mode && idx <= kSat_fluctuation) p.UpdateSaturationParams();
}

Audio Renderer::Render(const Audio& in)
{
  Audio out;
  out.rate = in.rate;
  out.format = in.format;
  const std::vector<double>& l = in.channels[0];
  const std::vector<double>& r = in.channels.size() > 1 ? in.channels[1] : in.channels[0];
  std::vector<double> outL, outR;
  mHost->Process(l, r, outL, outR, mBlock);
  out.channels.push_back(std::move(outL));
  if (in.channels.size() > 1) out.channels.push_back(std::move(outR));
  return out;
}

int Renderer::Latency()
{
  // What the host is told once it asks; the engine's figure until the latency report exists.
  const int reported = Plugin().GetLatency();
  return reported != 0 ? reported : Plugin().mProcessingLatency.load();
}
} // namespace render
