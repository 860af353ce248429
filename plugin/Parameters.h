/*
 * Numbers every id passed to OnParamChange and names the choices of two enum parameters. Host
 * parameter ids run from 0 to 29 in this order, which is the index each parameter is registered
 * at.
 */
#pragma once

// Every id that reaches OnParamChange: the 30 host parameters, the editor actions and the
// GUI-only parameter.
enum EParams
{
  kGUI_scale = 0,
  kGUI_tooltips,
  kProc_oversampling,
  kProc_bypass,
  kClipoffon,
  kClipCeiling,
  kMeter_displaymode,
  kMeter_mode,
  kMeter_refVU,
  kMeter_refEBUSL,
  kMeter_refEBUML,
  kMeter_refRMS,
  kMeter_refPEAK,
  kMon_mode,
  kMon_inplace,
  kSat_offon,
  kSat_ProcMode,
  kSat_mode,
  kSat_stages,
  kSat_driveeven,
  kSat_driveodd,
  kSat_fluctuation,
  kGUI_hideknobtext,
  kProc_inputtrim,
  kProc_outputtrim,
  kProc_forcemono,
  kProc_linktrim,
  kGUI_updatecheck,
  kProc_clipposition,
  kProc_mix,
  kNumParams,

  // Action ids and the GUI-only id sit above kNumParams, with gaps, so none of them equals a host
  // parameter index.
  kAct_about = 31,
  kAct_updatecheck = 32,
  kAct_titleclick = 34,
  kAct_presetload = 35,
  kAct_presetsave = 36,
  kAct_presetsavedefault = 37,
  kAct_presetrescan = 38,
  kAct_guiscalefromeditor = 41,
  kAct_guiscalereset = 42,
  kAct_guiscalemin = 43,
  kAct_meterreset = 44,

  kGUI_fixedscale = 84,
};

// "Meter Display Mode".
enum EMeterDisplay
{
  kMeterDisplayIn = 0,
  kMeterDisplayOut,
  kMeterDisplayInOut,
};

// "Clip Position".
enum EClipPosition
{
  // With kClipPreOutput the chain clips before the output trim, and with kClipPostOutput it clips
  // after it; the values follow the parameter's text order.
  kClipPostOutput = 0,
  kClipPreOutput,
};
