/*
 * Adapts the X11 window to a graphics object. Each platform-window call is forwarded to an owned
 * X11Window. The window's translated input comes back through the private sink interface and is
 * turned into the graphics object's mouse and key entry points. Input can therefore arrive during
 * any PumpEvents call, and keyboard focus follows whether the graphics object has a text entry
 * open.
 */
#include "platform/iplug/graphics/x11/bridge/X11GraphicsWindow.h"

// The graphics headers before the X ones: Xlib defines None as a macro.
#include "platform/iplug/graphics/IGraphics.h"
#include "platform/iplug/graphics/x11/X11Window.h"

namespace iplug::igraphics::x11
{
namespace
{
// Copies the button and modifier flags one to one: for a Move these are the buttons held, for Down
// and Up the one button that changed.
IMouseMod Mod(const InputEvent& e)
{
  IMouseMod mod;
  mod.L = e.left;
  mod.R = e.right;
  mod.S = e.shift;
  mod.C = e.ctrl;
  mod.A = e.alt;
  return mod;
}

EKey Key(InputKey key)
{
  switch (key)
  {
  case InputKey::Char: return EKey::Char;
  case InputKey::Backspace: return EKey::Backspace;
  case InputKey::Delete: return EKey::Delete;
  case InputKey::Left: return EKey::Left;
  case InputKey::Right: return EKey::Right;
  case InputKey::Home: return EKey::Home;
  case InputKey::End: return EKey::End;
  case InputKey::Enter: return EKey::Enter;
  case InputKey::Escape: return EKey::Escape;
  case InputKey::NoKey: break;
  }
  // Reached only for NoKey, which gives a value-initialized EKey.
  return EKey{};   // no key the editor uses
}
} // namespace

// The sink is this object through its private base; the member unique_ptr is destroyed with this
// object, so the X11Window never outlives its sink.
X11GraphicsWindow::X11GraphicsWindow(IGraphics& graphics)
  : mGraphics(graphics), mWindow(std::make_unique<X11Window>(static_cast<IInputSink&>(*this)))
{
}

X11GraphicsWindow::~X11GraphicsWindow() = default;

bool X11GraphicsWindow::Open(void* parent, int w, int h) { return mWindow->Open(parent, w, h); }
void X11GraphicsWindow::Close() { mWindow->Close(); }
void* X11GraphicsWindow::NativeHandle() const { return mWindow->NativeHandle(); }
void X11GraphicsWindow::Resize(int w, int h) { mWindow->Resize(w, h); }
void X11GraphicsWindow::Present(const BackBufferView& buffer, const WindowRect& changed)
{
  mWindow->Present(buffer, changed);
}
void X11GraphicsWindow::SetCursor(ECursor cursor) { mWindow->SetCursor(cursor); }
void X11GraphicsWindow::HideCursor(bool hide, bool lock) { mWindow->HideCursor(hide, lock); }
void X11GraphicsWindow::PumpEvents() { mWindow->PumpEvents(); }
bool X11GraphicsWindow::CanBeSeen() const { return mWindow->CanBeSeen(); }

void X11GraphicsWindow::OnInput(const InputEvent& e)
{
  switch (e.kind)
  {
  // Only a press passes the server's event time, which the graphics object uses to detect double
  // clicks.
  case InputKind::Down: mGraphics.OnMouseDown(e.x, e.y, Mod(e), e.timeSeconds); break;
  case InputKind::Up: mGraphics.OnMouseUp(e.x, e.y, Mod(e)); break;
  case InputKind::Move: mGraphics.OnMouseMove(e.x, e.y, Mod(e)); break;
  case InputKind::Wheel: mGraphics.OnMouseWheel(e.x, e.y, Mod(e), e.notches); break;
  // Out carries no position or modifiers.
  case InputKind::Out: mGraphics.OnMouseOut(); break;
  case InputKind::Key:
  {
    IKeyPress press;
    // The codepoint is passed as is, whatever the key; it matters only for Char.
    press.key = Key(e.key);
    press.codepoint = e.codepoint;
    press.S = e.shift;
    press.C = e.ctrl;
    press.A = e.alt;
    mGraphics.OnKeyDown(press);
    break;
  }
  }
}

// X11Window asks this after each event pump and moves the X input focus only when the answer
// changes.
bool X11GraphicsWindow::WantsKeyboardFocus() const { return mGraphics.TextEntryOpen(); }
} // namespace iplug::igraphics::x11
