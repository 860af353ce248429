#pragma once

#include "platform/iplug/IPlugConstants.h"

namespace iplug::igraphics
{
struct IMouseMod;
}

// Which modifier keys do what on a knob. The two formats' hosts use different conventions, so
// the layout hands every knob the map of the plug-in's API.
struct KnobKeyMap
{
  enum class EKey { Shift, Ctrl, Alt };

  // A press sets the default; drags are ignored while it is held.
  EKey reset;
  // Gearing times ten.
  EKey fine;
  // Shift without Ctrl turns the wheel in steps of 0.001.
  bool shiftWheelFine;

  bool ResetHeld(const iplug::igraphics::IMouseMod& mod) const;
  bool FineHeld(const iplug::igraphics::IMouseMod& mod) const;
  // Normalized change per wheel notch: 0.1 with Ctrl, else 0.001 with a fine Shift, else 0.01.
  double WheelStep(const iplug::igraphics::IMouseMod& mod) const;
};

inline constexpr KnobKeyMap kAAXKnobKeys{KnobKeyMap::EKey::Alt, KnobKeyMap::EKey::Ctrl, false};
inline constexpr KnobKeyMap kVST2KnobKeys{KnobKeyMap::EKey::Ctrl, KnobKeyMap::EKey::Shift, true};

const KnobKeyMap& KnobKeysForAPI(iplug::EAPI api);
