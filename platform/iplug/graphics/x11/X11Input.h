#pragma once

namespace iplug::igraphics::x11
{
// What the window layer hands on from the X events: window pixels, the graphics object divides
// by its draw scale.
enum class InputKind { Down, Up, Move, Wheel, Out, Key };
enum class InputKey { NoKey, Char, Backspace, Delete, Left, Right, Home, End, Enter, Escape };

struct InputEvent
{
  InputKind kind = InputKind::Move;
  float x = 0.0f, y = 0.0f;
  // Buttons: for Down/Up the button that changed, for Move the buttons held (none: hover).
  bool left = false, right = false;
  bool shift = false, ctrl = false, alt = false;
  double timeSeconds = 0.0;   // the server's event time, for double clicks
  float notches = 0.0f;       // Wheel: +1 away from the user
  InputKey key = InputKey::NoKey;
  char32_t codepoint = 0;     // Key with InputKey::Char
};

// Receives the translated input. UI thread, from the window's event pump.
class IInputSink
{
public:
  virtual ~IInputSink() = default;
  virtual void OnInput(const InputEvent& event) = 0;
  // True while a text entry is open: the window then holds the keyboard focus.
  virtual bool WantsKeyboardFocus() const { return false; }
};
} // namespace iplug::igraphics::x11
