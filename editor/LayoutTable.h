#pragma once

#include "editor/Links.h"

#include <vector>

#include "editor/TextStyles.h"

// The editor's controls as data: the layout walks this list in order and attaches one control
// per row, so a row's position in the list is the control's index.
namespace layout
{
enum class EKind
{
  HiddenParam,  // IVParameterControlHiddenKS
  Bitmap,       // IBBitmapControlKS
  PresetMenu,   // IBPresetMenuKS
  ClickArea,    // IVClickControlHiddenKS
  Link,         // IVHiddenURLControl
  InfoMenu,     // IBInfoMenuKS
  UpdateButton, // IBUpdateControlKS
  Radio,        // IBRadioButtonsControl2/3/5
  Switch,       // IBSwitchControlKS
  Knob,         // IBKnobMultiControlKS
  ReadOut,      // IVTextControlKS
  TextMenu,     // IVPopupMenuKS
  BitmapMenu,   // IBPopupMenuKS
};

// Where the layout stores the index of the control just attached.
enum class EMember
{
  None,
  Knob,
  ClipLed,
  UpdateControl,
  MeterFace,
  MeterOffFace,
  MeterNeedle,
  MeterPeakNeedle,
  MeterLamp,
  MeterHeldText,
  MeterRefText,
  MeterMaxText,
};

struct BitmapRef
{
  const char* name = nullptr;
  int frames = 0;
};

struct Point
{
  float x = 0.f;
  float y = 0.f;
};

struct Box
{
  float l = 0.f, t = 0.f, r = 0.f, b = 0.f;
};

struct RadioButton
{
  Point at;
  BitmapRef bitmap;
};

struct ControlRow
{
  EKind kind;
  // Top-left corner of a bitmap control's first frame, or the whole rectangle of the others.
  Point at{};
  Box box{};
  BitmapRef bitmap{};
  int param = -1;
  int action = -1;
  int tag = -1;
  EStyle style = EStyle::None;
  // A read-out's first text or a link's address.
  const char* text = nullptr;
  // Radio: toggle mode; bitmap menu: wheel stepping; text menu: visible.
  bool option = false;
  std::vector<RadioButton> buttons{};
  const char* tooltip = nullptr;
  EMember member = EMember::None;
  // 0 left, 1 right for the controls of the two needle meters.
  int meter = -1;
};

// The 61 controls in attach order.
const std::vector<ControlRow>& ControlTable();

// The two link areas' addresses.
inline constexpr const char* kAnnouncementURL = "https://forum.kestrune.example/ombrelnogpu";
using ::kMakerHomeURL;

// The corner resizer, kept apart from the control list.
inline constexpr BitmapRef kResizerBitmap{"button_resize.png", 2};

// The preset menu's and the plug-in menu's bitmaps, which their rows do not carry.
inline constexpr BitmapRef kPresetPrevBitmap{"button_previous.png", 2};
inline constexpr BitmapRef kPresetNextBitmap{"button_next.png", 2};
} // namespace layout
