/*
 * Turns Xlib button, motion and key events into the editor's InputEvent, copying position, time in
 * seconds and the Shift, Control and Mod1 (reported as alt) modifiers. Buttons 1 and 3 become left
 * and right, buttons 4 and 5 wheel notches; other buttons, and keys with neither a mapping nor a
 * printable Latin-1 byte, give no event.
 */
#include "platform/iplug/graphics/x11/X11EventTranslate.h"

#include <X11/Xutil.h>
#include <X11/keysym.h>

namespace iplug::igraphics::x11
{
namespace
{
void SetModifiers(InputEvent& out, unsigned int state)
{
  out.shift = (state & ShiftMask) != 0;
  out.ctrl = (state & ControlMask) != 0;
  out.alt = (state & Mod1Mask) != 0;
}

// X event times are milliseconds: 1500 becomes 1.5 seconds.
double Seconds(Time t) { return static_cast<double>(t) / 1000.0; }

std::optional<InputEvent> Button(const XButtonEvent& e, InputKind kind)
{
  InputEvent out;
  out.kind = kind;
  out.x = static_cast<float>(e.x);
  out.y = static_cast<float>(e.y);
  out.timeSeconds = Seconds(e.time);
  SetModifiers(out, e.state);
  switch (e.button)
  {
  case Button1: out.left = true; return out;
  case Button3: out.right = true; return out;
  case Button4:
  case Button5:
    // Wheel notches come as presses; their releases carry nothing.
    if (kind != InputKind::Down) return std::nullopt;
    out.kind = InputKind::Wheel;
    // Button4 gives +1 notch, Button5 gives -1.
    out.notches = e.button == Button4 ? 1.0f : -1.0f;
    return out;
  default: return std::nullopt;   // middle button, horizontal wheel
  }
}
} // namespace

std::optional<InputEvent> TranslateButtonPress(const XButtonEvent& e) { return Button(e, InputKind::Down); }

std::optional<InputEvent> TranslateButtonRelease(const XButtonEvent& e) { return Button(e, InputKind::Up); }

InputEvent TranslateMotion(const XMotionEvent& e)
{
  InputEvent out;
  out.kind = InputKind::Move;
  out.x = static_cast<float>(e.x);
  out.y = static_cast<float>(e.y);
  out.timeSeconds = Seconds(e.time);
  // Motion takes held buttons from the state mask, since a motion event names no button.
  out.left = (e.state & Button1Mask) != 0;
  out.right = (e.state & Button3Mask) != 0;
  SetModifiers(out, e.state);
  return out;
}

std::optional<InputEvent> TranslateKeyPress(XKeyEvent& e)
{
  char text[16] = {};
  KeySym sym = NoSymbol;
  // Returns the number of bytes written to text and fills in the keysym.
  const int n = XLookupString(&e, text, sizeof(text), &sym, nullptr);
  InputEvent out;
  out.kind = InputKind::Key;
  out.timeSeconds = Seconds(e.time);
  SetModifiers(out, e.state);
  // Editing keys are matched by keysym before the text is looked at, and carry no codepoint.
  switch (sym)
  {
  case XK_Return:
  case XK_KP_Enter: out.key = InputKey::Enter; return out;
  case XK_Escape: out.key = InputKey::Escape; return out;
  case XK_BackSpace: out.key = InputKey::Backspace; return out;
  case XK_Delete:
  case XK_KP_Delete: out.key = InputKey::Delete; return out;
  case XK_Left:
  case XK_KP_Left: out.key = InputKey::Left; return out;
  case XK_Right:
  case XK_KP_Right: out.key = InputKey::Right; return out;
  case XK_Home:
  case XK_KP_Home: out.key = InputKey::Home; return out;
  case XK_End:
  case XK_KP_End: out.key = InputKey::End; return out;
  default: break;
  }
  // XLookupString gives Latin-1, whose bytes are the code points U+0000..U+00FF.
  if (n != 1) return std::nullopt;
  const auto c = static_cast<unsigned char>(text[0]);
  // C0 and C1 control bytes (below 0x20, and 0x7F to 0x9F) give no event; 0x41 passes as U+0041.
  if (c < 0x20 || (c >= 0x7F && c < 0xA0)) return std::nullopt;
  out.key = InputKey::Char;
  out.codepoint = c;
  return out;
}
} // namespace iplug::igraphics::x11
