/*
 * Maps each kind in K to the runtime type of the editor control class it stands for, so a table of
 * expected controls can list kinds and compare them with the typeid of the controls the editor
 * built.
 */
#pragma once

#include <typeinfo>

#include "editor/HiddenControls.h"
#include "editor/IBBitmapControlKS.h"
#include "editor/IBInfoMenuKS.h"
#include "editor/IBKnobMultiControlKS.h"
#include "editor/IBPresetMenuKS.h"
#include "editor/IBRadioButtonsControl.h"
#include "editor/IBSwitchControlKS.h"
#include "editor/IBUpdateControlKS.h"
#include "editor/IVTextControlKS.h"
#include "editor/PopupMenuControls.h"

// The editor's control classes, for tables of expected controls.
enum class K
{
  HiddenParam,
  Bitmap,
  PresetMenu,
  ClickArea,
  Link,
  InfoMenu,
  UpdateButton,
  Radio2,
  Radio3,
  Radio5,
  Switch,
  Knob,
  ReadOut,
  TextMenu,
  BitmapMenu,
};

// Returns a reference to a static type_info, so a test compares the result with == against
// typeid(*control). Radio2, Radio3 and Radio5 map to three distinct radio classes, so a count
// mismatch also shows up as a type mismatch.
inline const std::type_info& TypeOf(K kind)
{
  switch (kind)
  {
    case K::HiddenParam: return typeid(IVParameterControlHiddenKS);
    case K::Bitmap: return typeid(IBBitmapControlKS);
    case K::PresetMenu: return typeid(IBPresetMenuKS);
    case K::ClickArea: return typeid(IVClickControlHiddenKS);
    case K::Link: return typeid(IVHiddenURLControl);
    case K::InfoMenu: return typeid(IBInfoMenuKS);
    case K::UpdateButton: return typeid(IBUpdateControlKS);
    case K::Radio2: return typeid(IBRadioButtonsControl2);
    case K::Radio3: return typeid(IBRadioButtonsControl3);
    case K::Radio5: return typeid(IBRadioButtonsControl5);
    case K::Switch: return typeid(IBSwitchControlKS);
    case K::Knob: return typeid(IBKnobMultiControlKS);
    case K::ReadOut: return typeid(IVTextControlKS);
    case K::TextMenu: return typeid(IVPopupMenuKS);
    case K::BitmapMenu: return typeid(IBPopupMenuKS);
  }
  // Reached only for a value outside the enumerators, such as static_cast<K>(99). No control has
  // type void, so such a row fails its comparison instead of matching something.
  return typeid(void);
}
