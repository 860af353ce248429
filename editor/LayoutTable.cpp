/*
 * Builds the editor's control table once. Small helpers fill ControlRow fields by designated
 * initializers, and every field a row leaves out keeps its default (-1, None, empty). The order of
 * push_back calls is the attach order, so later rows draw over earlier ones. Rows that set member
 * or meter tell the layout where to store their control's index.
 */
#include "editor/LayoutTable.h"

#include "plugin/Parameters.h"

namespace layout
{
namespace
{
// The two-frame on/off bitmap shared by the clip and saturation switches.
constexpr BitmapRef kOnOff{"button_onoff.png", 2};
// The 101-frame small knob shared by the five calibration knobs and the mix knob.
constexpr BitmapRef kMiniKnob{"knob_mini_black.png", 101};

// Only kind and parameter; position, bitmap and member keep their defaults.
ControlRow HiddenParam(int param) { return {.kind = EKind::HiddenParam, .param = param}; }

ControlRow Switch(Point at, BitmapRef bitmap, int param, const char* tooltip)
{
  return {.kind = EKind::Switch, .at = at, .bitmap = bitmap, .param = param, .tooltip = tooltip};
}

// The only helper that sets member Knob, so each knob made here lands in the plug-in's knob list.
ControlRow Knob(Point at, BitmapRef bitmap, int param, EStyle style, const char* tooltip)
{
  return {.kind = EKind::Knob, .at = at, .bitmap = bitmap, .param = param, .style = style, .tooltip = tooltip,
          .member = EMember::Knob};
}

// The row's own bitmap stays empty: each button carries its own bitmap and position, and toggle
// goes into option.
ControlRow Radio(Box bounds, int param, std::vector<RadioButton> buttons, bool toggle, const char* tooltip)
{
  return {.kind = EKind::Radio, .box = bounds, .param = param, .option = toggle, .buttons = std::move(buttons),
          .tooltip = tooltip};
}

// One button per x, all on row y with one bitmap; e.g. {86, 117, 148} at 180 gives three buttons
// 31 pixels apart.
std::vector<RadioButton> ButtonRow(std::initializer_list<float> xs, float y, BitmapRef bitmap)
{
  std::vector<RadioButton> buttons;
  for (float x : xs) buttons.push_back({{x, y}, bitmap});
  return buttons;
}

// One needle meter: twelve controls, the right meter being the left one moved 220 pixels.
void AddMeter(std::vector<ControlRow>& rows, int meter, float x0)
{
  // The face box is 199 wide and 130 tall from the face's corner; the click area uses it whole.
  const Box face{x0, 50, x0 + 199, 180};
  // Both text menus share this box: the visible type label and the invisible menu.
  const Box typeName{x0 + 81, 125, x0 + 121, 141};
  // Face-layer bitmaps share the face's top-left corner, so the off face, needles and glass lie
  // exactly over the base.
  const auto faceBitmap = [&](BitmapRef bitmap, EMember member) {
    return ControlRow{.kind = EKind::Bitmap, .at = {x0, 50}, .bitmap = bitmap, .member = member, .meter = meter};
  };
  const auto readOut = [&](Box box, const char* text, EStyle style, EMember member) {
    return ControlRow{.kind = EKind::ReadOut, .box = box, .style = style, .text = text, .member = member,
                      .meter = meter};
  };
  rows.push_back(faceBitmap({"VUbase.png", 1}, EMember::MeterFace));
  rows.push_back(faceBitmap({"VU_off.png", 1}, EMember::MeterOffFace));
  // The read-outs start at -INF, the text the meter display writes when no level is shown.
  rows.push_back(readOut({x0 + 18, 137, x0 + 54, 149}, "-INF", EStyle::MeterReadout, EMember::MeterHeldText));
  rows.push_back(readOut({x0 + 86, 139, x0 + 118, 151}, "-18", EStyle::MeterRef, EMember::MeterRefText));
  // option true makes this menu visible; it shows the meter type and has no tooltip.
  rows.push_back({.kind = EKind::TextMenu, .box = typeName, .param = kMeter_mode, .style = EStyle::MeterType,
                  .option = true, .meter = meter});
  rows.push_back(readOut({x0 + 138, 137, x0 + 174, 149}, "-INF", EStyle::MeterReadout, EMember::MeterMaxText));
  rows.push_back({.kind = EKind::Bitmap, .at = {x0 + 166, 68}, .bitmap = {"lamp_vu.png", 2},
                  .member = EMember::MeterLamp, .meter = meter});
  // The peak needle goes first, so the main needle and then the glass draw over it.
  rows.push_back(faceBitmap({"VUneedle1.png", 51}, EMember::MeterPeakNeedle));
  rows.push_back(faceBitmap({"VUneedle.png", 51}, EMember::MeterNeedle));
  rows.push_back(faceBitmap({"VUglass.png", 1}, EMember::None));
  // Covers the whole face and sends the meter reset action.
  rows.push_back({.kind = EKind::ClickArea, .box = face, .action = kAct_meterreset, .meter = meter});
  // The same box and parameter again, invisible but still taking the mouse, attached after the
  // click area so it lies over it.
  rows.push_back({.kind = EKind::TextMenu, .box = typeName, .param = kMeter_mode, .style = EStyle::MeterReadout,
                  .option = false, .tooltip = "Meter mode PEAK/RMS/EBU ML/EBU SL/VU", .meter = meter});
}

std::vector<ControlRow> BuildTable()
{
  std::vector<ControlRow> rows;
  // These six rows are the kRowsBeforeResizer rows the layout attaches before the corner resizer;
  // adding one here shifts that split.
  for (int param : {kGUI_scale, kGUI_tooltips, kGUI_updatecheck, kGUI_hideknobtext, kProc_clipposition,
                    kProc_forcemono})
    rows.push_back(HiddenParam(param));

  // The background is attached first, so every other control draws over it.
  rows.push_back({.kind = EKind::Bitmap, .at = {0, 0}, .bitmap = {"BG_default.png", 1}});
  rows.push_back({.kind = EKind::PresetMenu, .box = {119, 5, 357, 28}, .tag = 3, .style = EStyle::PresetName});
  rows.push_back({.kind = EKind::ClickArea, .box = {36, 4, 119, 28}, .action = kAct_titleclick, .tag = 0});
  // The two link areas overlap at the header's right end; the second, attached later, lies over
  // the first there.
  rows.push_back({.kind = EKind::Link, .box = {359, 0, 459, 30}, .text = kAnnouncementURL});
  rows.push_back({.kind = EKind::Link, .box = {392, 18, 460, 30}, .text = kMakerHomeURL});
  rows.push_back({.kind = EKind::InfoMenu, .at = {7, 5}, .bitmap = {"pluginmenu.png", 2}, .tag = 1,
                  .tooltip = "Plugin info and options"});
  rows.push_back({.kind = EKind::UpdateButton, .at = {454, 4}, .bitmap = {"iconupdateavailable.png", 2},
                  .action = kAct_updatecheck, .member = EMember::UpdateControl});
  // Two buttons stacked 32 pixels apart, in toggle mode.
  rows.push_back(Radio({329, 257, 381, 321}, kProc_oversampling,
                       {{{329, 257}, {"button_2xOS.png", 2}}, {{329, 289}, {"button_2xOS1.png", 2}}}, true,
                       "Oversampling off/2x/4x"));
  rows.push_back(Switch({403, 274}, {"button_bypass.png", 2}, kProc_bypass, "Bypass off/on"));
  rows.push_back(Switch({217, 202}, {"button_mon_stereomono.png", 2}, kMon_inplace, "Monitor inplace/center"));
  rows.push_back(Radio({258, 179, 369, 223}, kMon_mode, ButtonRow({258, 281, 304, 327, 350}, 179, {"button_mon_mode.png", 2}),
                       false, "Monitor mode: stereo/left/right/mid/side"));
  rows.push_back(Switch({242, 243}, kOnOff, kClipoffon, "Clip off/on"));
  rows.push_back(Knob({247, 269}, {"knob_small_white.png", 101}, kClipCeiling, EStyle::KnobValue, "Clip ceiling"));
  // The clip LED's index goes to mClipLedIdx for the plug-in to drive.
  rows.push_back({.kind = EKind::Bitmap, .at = {293, 280}, .bitmap = {"lamp_clip.png", 2}, .tooltip = "Clip LED",
                  .member = EMember::ClipLed});
  rows.push_back(Knob({33, 192}, {"knob_small_red.png", 101}, kProc_inputtrim, EStyle::KnobValue, "Input trim"));
  rows.push_back(Knob({403, 192}, {"knob_small_blue.png", 101}, kProc_outputtrim, EStyle::KnobValue, "Output trim"));
  rows.push_back(Switch({67, 175}, {"button_link.png", 2}, kProc_linktrim, "Link output to input trim"));
  rows.push_back(Radio({86, 180, 170, 226}, kMeter_displaymode, ButtonRow({86, 117, 148}, 180, {"button_meter.png", 2}),
                       false, "Meter display mode IN/OUT/INOUT"));
  // The five calibration knobs share one spot and one bitmap.
  rows.push_back(Knob({184, 200}, kMiniKnob, kMeter_refVU, EStyle::KnobValue, "VU calibration"));
  rows.push_back(Knob({184, 200}, kMiniKnob, kMeter_refEBUSL, EStyle::KnobValue, "EBU SL calibration"));
  rows.push_back(Knob({184, 200}, kMiniKnob, kMeter_refEBUML, EStyle::KnobValue, "EBU ML calibration"));
  rows.push_back(Knob({184, 200}, kMiniKnob, kMeter_refRMS, EStyle::KnobValue, "RMS calibration"));
  rows.push_back(Knob({184, 200}, kMiniKnob, kMeter_refPEAK, EStyle::KnobValue, "PEAK calibration"));
  AddMeter(rows, 0, 25);
  AddMeter(rows, 1, 245);
  rows.push_back(Switch({14, 259}, kOnOff, kSat_offon, "Saturation off/on"));
  // In the bitmap menus, option turns wheel stepping on for placement and off for mode.
  rows.push_back({.kind = EKind::BitmapMenu, .at = {154, 263}, .bitmap = {"drop_chmode.png", 5}, .param = kSat_ProcMode,
                  .option = true, .tooltip = "Saturation stereo placement: stereo/left/right/mid/side"});
  rows.push_back({.kind = EKind::BitmapMenu, .at = {129, 310}, .bitmap = {"drop_sat_tube.png", 4}, .param = kSat_mode,
                  .option = false, .tooltip = "Saturation mode: clean/warm/crisp/classic"});
  rows.push_back(Knob({45, 362}, {"knob_sat_stage.png", 5}, kSat_stages, EStyle::SatKnobValue, "Saturation stages 1 to 5"));
  rows.push_back(Knob({137, 362}, {"knob_med_black.png", 51}, kSat_fluctuation, EStyle::SatKnobValue, "Saturation fluctuation"));
  rows.push_back(Knob({269, 362}, {"knob_med_blue.png", 51}, kSat_driveodd, EStyle::SatKnobValue, "Saturation drive odd harmonics"));
  rows.push_back(Knob({361, 362}, {"knob_med_red.png", 51}, kSat_driveeven, EStyle::SatKnobValue, "Saturation drive even harmonics"));
  rows.push_back(Knob({372, 198}, kMiniKnob, kProc_mix, EStyle::KnobValue, "Mix sat/clip/trim signal"));
  return rows;
}
} // namespace

const std::vector<ControlRow>& ControlTable()
{
  // Built on the first call and kept; the language runs this static's initialization once.
  static const std::vector<ControlRow> table = BuildTable();
  return table;
}
} // namespace layout
