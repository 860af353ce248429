/*
 * Sets up the plug-in's parameters. InitMirrors gives the mirror fields their starting values, and
 * DefineParameters registers each host parameter with its range, unit, group and choice texts,
 * taking its default from the matching mirror. After the host parameters, DefineParameters builds
 * the VU needle table, then the factory presets, then the GUI-only fixed-scale parameter.
 * FixedGUIScaleToScale turns a fixed-scale choice into a scale value, and IsStereoOutput says
 * whether the output is processed as two channels.
 */
#include "plugin/Ombrelnogpu.h"
#include "plugin/VUNeedleScale.h"

namespace
{
constexpr const char* kOffOn[] = {"off", "on"};
constexpr const char* kOffOnCaps[] = {"Off", "On"};
// Used by both the monitor and the saturation placement parameters, so both have the same choice
// numbers, 0 "Stereo" to 4 "Side".
constexpr const char* kPlacements[] = {"Stereo", "Left", "Right", "Mid", "Side"};

// N is deduced from the array or the brace list, so the choice count always equals the number of
// texts, and choice i shows texts[i].
template <size_t N>
void InitEnumWithTexts(iplug::IParam* p, const char* name, int defaultVal, const char* const (&texts)[N], int flags,
                       const char* group)
{
  p->InitEnum(name, defaultVal, static_cast<int>(N), "", flags, group);
  for (size_t i = 0; i < N; ++i) p->SetDisplayText(static_cast<double>(i), texts[i]);
}
} // namespace

// DefineParameters reads these fields as defaults, so they need these values before it runs. For
// example, mMeterMode 4 selects "VU" and mMeterDisplayMode 1 selects "Out".
void Ombrelnogpu::InitMirrors()
{
  mOSMode = 0;
  mBypass = 0;
  mClipOn = 0;
  mClipCeiling = -0.1;
  mMeterDisplayMode = 1;
  mMeterMode = 4;
  mRefVU = -18.0;
  mRefEBUSL = -23.0;
  mRefEBUML = -23.0;
  mRefRMS = -18.0;
  mRefPEAK = 0.0;
  mMonMode = 0;
  mMonInplace = 0;
  mSatOn = 0;
  mSatProcMode = 0;
  mSatMode = 0;
  // 1 is the lowest value the 1 to 5 stage range allows.
  mSatStages = 1;
  mSatDriveEven = 0.0;
  mSatDriveOdd = 0.0;
  mSatFluctuation = 0.0;
  mHideKnobText = 0;
  mInputTrim = 0.0;
  mOutputTrim = 0.0;
  mForceMono = 0;
  mLinkTrim = 0;
  mClipPosition = 0;
  // 100 is fully wet on the Mix parameter's 0 to 100 scale.
  mMix = 100.0;
}

void Ombrelnogpu::DefineParameters()
{
  using iplug::IParam;
  // Only the scale, tooltip and update-check parameters get this flag; every other parameter
  // passes 0, including the GUI knob-text one.
  constexpr int kNoAuto = IParam::kFlagCannotAutomate;
  auto P = [this](int idx) { return GetParam(idx); };

  // FixedGUIScaleToScale returns this range's ends, 0.5 and 3.0, for its first and last choices.
  P(kGUI_scale)->InitDouble("GUI Scale", mGUIScale, 0.5, 3.0, 0.01, "", kNoAuto, "GUI");
  InitEnumWithTexts(P(kGUI_tooltips), "Toggle Tooltips", mTooltips, kOffOnCaps, kNoAuto, "GUI");
  InitEnumWithTexts(P(kGUI_updatecheck), "Online Update Check", mOnlineUpdateCheck, kOffOnCaps, kNoAuto, "GUI");
  InitEnumWithTexts(P(kProc_oversampling), "OS Off/2x/4x", mOSMode, {"off", "2x", "4x"}, 0, "Processing");
  InitEnumWithTexts(P(kProc_bypass), "ByPass Off/On", mBypass, kOffOn, 0, "Processing");
  InitEnumWithTexts(P(kMeter_displaymode), "Meter Display Mode", mMeterDisplayMode, {"In", "Out", "In/Out"}, 0, "Meter");
  InitEnumWithTexts(P(kMeter_mode), "Meter Mode", mMeterMode, {"PEAK", "RMS", "EBU ML", "EBU SL", "VU"}, 0, "Meter");
  P(kMeter_refPEAK)->InitDouble("PEAK Reference", mRefPEAK, -36.0, 0.0, 1.0, "dBFS", 0, "Meter");
  P(kMeter_refRMS)->InitDouble("RMS Reference", mRefRMS, -36.0, 0.0, 1.0, "dBFS", 0, "Meter");
  P(kMeter_refEBUML)->InitDouble("EBU ML Reference", mRefEBUML, -36.0, 0.0, 1.0, "dBFS", 0, "Meter");
  P(kMeter_refEBUSL)->InitDouble("EBU SL Reference", mRefEBUSL, -36.0, 0.0, 1.0, "dBFS", 0, "Meter");
  P(kMeter_refVU)->InitDouble("VU Reference", mRefVU, -36.0, 0.0, 1.0, "dBFS", 0, "Meter");
  InitEnumWithTexts(P(kMon_mode), "Monitor Mode 0", mMonMode, kPlacements, 0, "Monitor");
  InitEnumWithTexts(P(kMon_inplace), "Monitor Mode 1", mMonInplace, {"Normal", "In place"}, 0, "Monitor");
  InitEnumWithTexts(P(kClipoffon), "Clip Off/On", mClipOn, kOffOn, 0, "Clip");
  P(kClipCeiling)->InitDouble("Clip Ceiling", mClipCeiling, -60.0, 0.0, 0.1, "", 0, "Clip");
  P(kProc_inputtrim)->InitDouble("Input Trim", mInputTrim, -24.0, 24.0, 0.1, "dB", 0, "Processing");
  P(kProc_outputtrim)->InitDouble("Output Trim", mOutputTrim, -24.0, 24.0, 0.1, "dB", 0, "Processing");
  InitEnumWithTexts(P(kProc_forcemono), "Force Mono Mode", mForceMono, kOffOn, 0, "Processing");
  InitEnumWithTexts(P(kProc_linktrim), "Link Output to Input Trim", mLinkTrim, kOffOn, 0, "Processing");
  InitEnumWithTexts(P(kSat_offon), "Saturation Off/On", mSatOn, kOffOn, 0, "Saturation");
  InitEnumWithTexts(P(kSat_ProcMode), "Saturation Stereo Placement", mSatProcMode, kPlacements, 0, "Saturation");
  InitEnumWithTexts(P(kSat_mode), "Saturation Mode", mSatMode, {"clean", "warm", "crisp", "classic"}, 0, "Saturation");
  // An integer parameter, so stages take whole values from 1 to 5.
  P(kSat_stages)->InitInt("Saturation Stages", mSatStages, 1, 5, "", 0, "Saturation");
  P(kSat_driveeven)->InitDouble("Saturation Even Harmonics", mSatDriveEven, 0.0, 100.0, 1.0, "%", 0, "Saturation");
  P(kSat_driveodd)->InitDouble("Saturation Odd Harmonics", mSatDriveOdd, 0.0, 100.0, 1.0, "%", 0, "Saturation");
  P(kSat_fluctuation)->InitDouble("Saturation Fluctuation", mSatFluctuation, 0.0, 100.0, 1.0, "%", 0, "Saturation");
  InitEnumWithTexts(P(kGUI_hideknobtext), "Hide Knob Overlay Text", mHideKnobText, kOffOn, 0, "GUI");
  InitEnumWithTexts(P(kProc_clipposition), "Clip Position", mClipPosition, {"post output", "pre output"}, 0, "Processing");
  P(kProc_mix)->InitDouble("Mix", mMix, 0.0, 100.0, 1.0, "%", 0, "Processing");
  // Texts exist only at the two ends: 0 reads "dry" and 100 reads "wet", while values in between
  // show their numbers.
  P(kProc_mix)->SetDisplayText(0.0, "dry");
  P(kProc_mix)->SetDisplayText(100.0, "wet");

  AddNeedlePoints();
  // The records take their defaults from the parameters, which are final now.
  MakeFactoryPresets();
  // Runs last; its parameter is kept in mGUIOnlyParams, outside the host parameter list.
  DefineGUIOnlyParameters();
}

void Ombrelnogpu::AddNeedlePoints()
{
  AddVUNeedlePoints(mVUNeedleShape);
}

void Ombrelnogpu::DefineGUIOnlyParameters()
{
  // Ids from kGUI_fixedscale on belong to GUI-only parameters, and this parameter is the first
  // entry of mGUIOnlyParams.
  mGUIOnlyParamBase = kGUI_fixedscale;
  auto param = std::make_unique<iplug::IParam>();
  // There are eleven choices, from 50% to 300% in 25% steps, and the default choice 2 is "100%".
  InitEnumWithTexts(param.get(), "Fixed GUI Scale", 2,
                    {"50%", "75%", "100%", "125%", "150%", "175%", "200%", "225%", "250%", "275%", "300%"}, 0, "");
  mGUIOnlyParams.push_back(std::move(param));
}

double Ombrelnogpu::FixedGUIScaleToScale(int choice) const
{
  const iplug::IParam* scale = GetParam(kGUI_scale);
  if (choice == 0) return scale->GetMin();
  // Choices 1 to 9 step by 0.25 from 0.5. For example, 2 gives 0.5 + 0.5 = 1.0 ("100%") and 9
  // gives 2.75, while the end choices read the scale parameter's bounds.
  if (choice >= 1 && choice <= 9) return 0.5 + 0.25 * choice;
  if (choice == 10) return scale->GetMax();
  // Any other choice, negative or past 10, falls back to the scale parameter's default.
  return scale->GetDefault();
}

// True only when force-mono is off and more than one output channel is connected.
bool Ombrelnogpu::IsStereoOutput() const { return mForceMono < 1 && NOutChansConnected() > 1; }
