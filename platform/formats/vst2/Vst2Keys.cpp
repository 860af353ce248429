/*
 * Turns a host editor key event into the editor's key press. The modifier bits are set first. A
 * nonzero virtual key is then mapped. Otherwise the character is used when it is printable
 * Latin-1.
 */
#include "platform/formats/vst2/Vst2Keys.h"

#include <cmath>

#include "platform/formats/vst2/VstAbi.h"

namespace iplug
{
igraphics::IKeyPress KeyFromHost(int32_t character, intptr_t virtualKey, float modifiers)
{
  using igraphics::EKey;
  igraphics::IKeyPress press;
  // The modifiers arrive as a float. NaN, negative values and 256 or above give no modifiers, so
  // the cast cannot overflow. For example, 5.0 is 1|4, which gives Shift and Command (press.C).
  const int bits = std::isfinite(modifiers) && modifiers >= 0.0f && modifiers < 256.0f ? static_cast<int>(modifiers) : 0;
  press.S = (bits & vst2::kKeyModShift) != 0;
  press.A = (bits & vst2::kKeyModAlternate) != 0;
  press.C = (bits & (vst2::kKeyModCommand | vst2::kKeyModControl)) != 0;
  switch (virtualKey)
  {
  case vst2::kVKeyBack: press.key = EKey::Backspace; return press;
  case vst2::kVKeyReturn:
  case vst2::kVKeyEnter: press.key = EKey::Enter; return press;
  case vst2::kVKeyEscape: press.key = EKey::Escape; return press;
  case vst2::kVKeyEnd: press.key = EKey::End; return press;
  case vst2::kVKeyHome: press.key = EKey::Home; return press;
  case vst2::kVKeyLeft: press.key = EKey::Left; return press;
  case vst2::kVKeyRight: press.key = EKey::Right; return press;
  case vst2::kVKeyDelete: press.key = EKey::Delete; return press;
  // Only virtual key 0 goes on to the character test. An unmapped virtual key returns the press
  // with its modifiers but no key assigned.
  case 0: break;
  default: return press;   // other virtual keys stay the host's
  }
  // Printable characters only: Latin-1 as the host sends it.
  if (character < 0x20 || character == 0x7F || (character >= 0x80 && character < 0xA0) || character > 0xFF)
    return press;
  press.key = EKey::Char;
  press.codepoint = static_cast<char32_t>(character);
  return press;
}
} // namespace iplug
