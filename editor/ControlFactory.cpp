/*
 * Turns one row of the layout table into a framework control. A switch on the row's kind picks the
 * constructor. The row supplies the position or box, parameter, action, text, style and bitmap
 * names, and bitmaps are loaded from the graphics object as each control is built. Radio groups,
 * knobs, the preset menu and the info menu have helpers because each needs extra inputs:
 * per-button rectangles, the shared knob key map, or the plug-in's preset library, data folder and
 * GUI-only parameters.
 */
#include "editor/ControlFactory.h"

#include "editor/HiddenControls.h"
#include "editor/IBBitmapControlKS.h"
#include "editor/IBInfoMenuKS.h"
#include "editor/IBKnobMultiControlKS.h"
#include "editor/IBPresetMenuKS.h"
#include "editor/IBRadioButtonsControl.h"
#include "editor/IBSwitchControlKS.h"
#include "editor/IBUpdateControlKS.h"
#include "editor/IVTextControlKS.h"
#include "editor/Links.h"
#include "editor/PopupMenuControls.h"
#include "editor/TextStyles.h"
#include "platform/iplug/graphics/IGraphics.h"
#include "plugin/Ombrelnogpu.h"

using namespace iplug::igraphics;
using layout::ControlRow;
using layout::EKind;

namespace
{
// Loads by name with the row's frame count, so FW and FH give the size of one frame.
IBitmap Load(IGraphics& g, const layout::BitmapRef& ref) { return g.LoadBitmap(ref.name, ref.frames); }

// Layout boxes hold left, top, right and bottom, the order IRECT takes.
IRECT Rect(const layout::Box& b) { return IRECT(b.l, b.t, b.r, b.b); }

// Each button's rectangle is its offset plus its bitmap's frame size. For example, a 40x20 frame
// at (10,5) gives 10,5 to 50,25.
std::unique_ptr<IControl> MakeRadio(const ControlRow& row, IGraphics& g)
{
  std::vector<IBRadioButtonsControl::Button> buttons;
  for (const auto& b : row.buttons)
  {
    const IBitmap bitmap = Load(g, b.bitmap);
    buttons.push_back({IRECT::MakeXYWH(b.at.x, b.at.y, static_cast<float>(bitmap.FW()), static_cast<float>(bitmap.FH())),
                       bitmap});
  }
  const IRECT bounds = Rect(row.box);
  const auto& B = buttons;
  // Two, three and five buttons use the fixed-count radio classes. Any other count, zero included,
  // goes to the general class, which takes the whole list.
  switch (buttons.size())
  {
    case 2:
      return std::make_unique<IBRadioButtonsControl2>(bounds, row.param, B[0].rect, B[0].bitmap, B[1].rect, B[1].bitmap,
                                                      row.option);
    case 3:
      return std::make_unique<IBRadioButtonsControl3>(bounds, row.param, B[0].rect, B[0].bitmap, B[1].rect, B[1].bitmap,
                                                      B[2].rect, B[2].bitmap, row.option);
    case 5:
      return std::make_unique<IBRadioButtonsControl5>(bounds, row.param, B[0].rect, B[0].bitmap, B[1].rect, B[1].bitmap,
                                                      B[2].rect, B[2].bitmap, B[3].rect, B[3].bitmap, B[4].rect,
                                                      B[4].bitmap, row.option);
    // Moving the list is fine here because B is not read on this path.
    default: return std::make_unique<IBRadioButtonsControl>(bounds, row.param, std::move(buttons), row.option);
  }
}

// The knob sits at the row's point, truncated to whole pixels. Every argument after the background
// colour is the same for all knobs.
std::unique_ptr<IControl> MakeKnob(const ControlRow& row, IGraphics& g, const KnobKeyMap& keys)
{
  // IColor's first component is alpha, so 191 of 255 makes the value box background about three
  // quarters opaque.
  constexpr IColor kValueBackground{191, 36, 36, 36};
  auto knob = std::make_unique<IBKnobMultiControlKS>(static_cast<int>(row.at.x), static_cast<int>(row.at.y), row.param,
                                                     Load(g, row.bitmap), MakeTextStyle(row.style), kValueBackground,
                                                     6, 0, 4.0, false, true, false, 1, false, true, 0.f);
  // Every knob is given the same caller-supplied key map.
  knob->SetKeyMap(keys);
  return knob;
}

// Only the outer box and text style come from the row. The inner rectangles and the previous/next
// button positions are fixed editor coordinates. The menu works on the plug-in's preset library
// and data folder, with the preset load, save, save-default and rescan actions, and passes "kpf"
// for both file-type strings.
std::unique_ptr<IControl> MakePresetMenu(const ControlRow& row, Ombrelnogpu& plugin, IGraphics& g)
{
  return std::make_unique<IBPresetMenuKS>(
    &plugin, Rect(row.box), IRECT(119, 5, 310, 28), IRECT(123, 7, 291, 25), MakeTextStyle(row.style), 311.f, 5.f,
    Load(g, layout::kPresetPrevBitmap), 334.f, 5.f, Load(g, layout::kPresetNextBitmap), kAct_presetload,
    kAct_presetsave, kAct_presetsavedefault, kAct_presetrescan, -1, -1, &plugin.mPresetLibrary, plugin.mDataFolder,
    "kpf", "kpf", 20, true, false);
}

// The GUI-only parameters go in as raw pointers from the plug-in's list, which keeps owning them,
// so that list must outlive the menu. The three -1 values leave out the auto-update item, the
// single-parameter submenu and the reset-size item. Hide knob text, force mono and clip position
// each get a checked submenu.
std::unique_ptr<IControl> MakeInfoMenu(const ControlRow& row, Ombrelnogpu& plugin, IGraphics& g)
{
  std::vector<iplug::IParam*> guiOnly;
  for (const auto& p : plugin.mGUIOnlyParams) guiOnly.push_back(p.get());
  return std::make_unique<IBInfoMenuKS>(&plugin, row.at.x, row.at.y, Load(g, row.bitmap), kAct_about, kAct_updatecheck,
                                        plugin.mDataFolder, ChangelogUrl(), kGUI_tooltips, -1, -1, -1, kAct_guiscalereset,
                                        kAct_guiscalemin,
                                        std::vector<int>{kGUI_hideknobtext, kProc_forcemono, kProc_clipposition},
                                        std::vector<int>{}, std::vector<std::string>{}, std::move(guiOnly),
                                        plugin.mGUIOnlyParamBase);
}
} // namespace

std::unique_ptr<IControl> MakeControl(const ControlRow& row, Ombrelnogpu& plugin, IGraphics& g, const KnobKeyMap& keys)
{
  switch (row.kind)
  {
    // The empty rectangle keeps the parameter bound to a control that never draws or takes a
    // click.
    case EKind::HiddenParam: return std::make_unique<IVParameterControlHiddenKS>(row.param);
    case EKind::Bitmap: return std::make_unique<IBBitmapControlKS>(row.at.x, row.at.y, Load(g, row.bitmap));
    case EKind::PresetMenu: return MakePresetMenu(row, plugin, g);
    case EKind::ClickArea: return std::make_unique<IVClickControlHiddenKS>(Rect(row.box), row.action);
    case EKind::Link: return std::make_unique<IVHiddenURLControl>(Rect(row.box), row.text);
    case EKind::InfoMenu: return MakeInfoMenu(row, plugin, g);
    case EKind::UpdateButton:
      return std::make_unique<IBUpdateControlKS>(row.at.x, row.at.y, Load(g, row.bitmap), row.action);
    case EKind::Radio: return MakeRadio(row, g);
    case EKind::Switch:
      return std::make_unique<IBSwitchControlKS>(row.at.x, row.at.y, row.param, Load(g, row.bitmap), true, false);
    case EKind::Knob: return MakeKnob(row, g, keys);
    case EKind::ReadOut:
      return std::make_unique<IVTextControlKS>(Rect(row.box), row.text, MakeTextStyle(row.style), COLOR_TRANSPARENT,
                                               false);
    case EKind::TextMenu:
      return std::make_unique<IVPopupMenuKS>(Rect(row.box), row.param, MakeTextStyle(row.style), false, row.option);
    case EKind::BitmapMenu:
      return std::make_unique<IBPopupMenuKS>(row.at.x, row.at.y, row.param, Load(g, row.bitmap), row.option, false,
                                             false);
  }
  // This is reached only for a kind that no case names. The caller gets null and must check for
  // it.
  return nullptr;
}
