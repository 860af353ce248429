/*
 * Answers the knob's modifier questions from an IMouseMod and picks the key map by plug-in API.
 */
#include "editor/KnobKeyMap.h"

#include "platform/iplug/graphics/IGraphicsStructs.h"

namespace
{
bool Held(KnobKeyMap::EKey key, const iplug::igraphics::IMouseMod& mod)
{
  switch (key)
  {
    case KnobKeyMap::EKey::Shift: return mod.S;
    case KnobKeyMap::EKey::Ctrl: return mod.C;
    case KnobKeyMap::EKey::Alt: return mod.A;
  }
  // Reached only for an EKey value outside the three named ones.
  return false;
}
} // namespace

bool KnobKeyMap::ResetHeld(const iplug::igraphics::IMouseMod& mod) const { return Held(reset, mod); }

bool KnobKeyMap::FineHeld(const iplug::igraphics::IMouseMod& mod) const { return Held(fine, mod); }

double KnobKeyMap::WheelStep(const iplug::igraphics::IMouseMod& mod) const
{
  // Ctrl wins in every map, even AAX, where Ctrl is also the fine key; e.g. Shift alone gives
  // 0.001 with the VST2 map and 0.01 with the AAX map.
  if (mod.C) return 0.1;
  if (shiftWheelFine && mod.S) return 0.001;
  return 0.01;
}

// Every API but AAX gets the VST2 map.
const KnobKeyMap& KnobKeysForAPI(iplug::EAPI api) { return api == iplug::kAPIAAX ? kAAXKnobKeys : kVST2KnobKeys; }
