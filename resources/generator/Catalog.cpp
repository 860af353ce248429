/*
 * Lists every bitmap the generator produces: the resource name, the frame count, the frame size in
 * editor pixels and the painter that draws it. The frame count is passed on to each painter as
 * frames, which is how the knobs spread their sweep over 101, 51 or 5 frames. The painters draw at
 * fixed coordinates, so each width and height here must match the geometry its painter assumes.
 */
#include "resources/generator/Catalog.h"

#include "resources/generator/Painters.h"

namespace omb_gen
{
std::span<const Bitmap> Bitmaps()
{
  static constexpr Bitmap kBitmaps[] = {
    {"BG_DEFAULT@2X.PNG", 1, 468, 450, PaintBackground},
    {"BUTTON_PREVIOUS@2X.PNG", 2, 23, 23, PaintButtonPrevious},
    {"BUTTON_NEXT@2X.PNG", 2, 23, 23, PaintButtonNext},
    {"PLUGINMENU@2X.PNG", 2, 23, 23, PaintPluginMenu},
    {"ICONUPDATEAVAILABLE@2X.PNG", 2, 12, 24, PaintUpdateIcon},
    {"BUTTON_2XOS@2X.PNG", 2, 52, 32, PaintButton2x},
    {"BUTTON_2XOS1@2X.PNG", 2, 52, 32, PaintButton4x},
    {"BUTTON_BYPASS@2X.PNG", 2, 52, 32, PaintButtonBypass},
    {"BUTTON_MON_STEREOMONO@2X.PNG", 2, 33, 21, PaintButtonInPlace},
    {"BUTTON_MON_MODE@2X.PNG", 2, 19, 44, PaintButtonMonitorMode},
    {"BUTTON_ONOFF@2X.PNG", 2, 19, 21, PaintButtonOnOff},
    {"KNOB_SMALL_WHITE@2X.PNG", 101, 42, 42, PaintKnobSmallWhite},
    {"LAMP_CLIP@2X.PNG", 2, 20, 20, PaintLampClip},
    {"KNOB_SMALL_RED@2X.PNG", 101, 30, 30, PaintKnobSmallRed},
    {"KNOB_SMALL_BLUE@2X.PNG", 101, 30, 30, PaintKnobSmallBlue},
    {"BUTTON_LINK@2X.PNG", 2, 17, 15, PaintButtonLink},
    {"BUTTON_METER@2X.PNG", 2, 22, 46, PaintButtonMeter},
    {"KNOB_MINI_BLACK@2X.PNG", 101, 24, 24, PaintKnobMiniBlack},
    {"VUBASE@2X.PNG", 1, 199, 130, PaintVuBase},
    {"VU_OFF@2X.PNG", 1, 199, 130, PaintVuOff},
    {"VUGLASS@2X.PNG", 1, 199, 130, PaintVuGlass},
    {"LAMP_VU@2X.PNG", 2, 18, 18, PaintLampVu},
    {"VUNEEDLE1@2X.PNG", 51, 199, 130, PaintVuNeedlePeak},
    {"VUNEEDLE@2X.PNG", 51, 199, 130, PaintVuNeedle},
    {"DROP_CHMODE@2X.PNG", 5, 67, 22, PaintDropPlacement},
    {"DROP_SAT_TUBE@2X.PNG", 4, 50, 24, PaintDropSatMode},
    {"KNOB_SAT_STAGE@2X.PNG", 5, 54, 54, PaintKnobSatStage},
    {"KNOB_MED_BLACK@2X.PNG", 51, 54, 54, PaintKnobMedBlack},
    {"KNOB_MED_BLUE@2X.PNG", 51, 54, 54, PaintKnobMedBlue},
    {"KNOB_MED_RED@2X.PNG", 51, 54, 54, PaintKnobMedRed},
    {"BUTTON_RESIZE@2X.PNG", 2, 16, 16, PaintButtonResize},
  };
  // The array converts implicitly to a span over all of its entries.
  return kBitmaps;
}
} // namespace omb_gen
