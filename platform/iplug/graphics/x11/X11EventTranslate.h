#pragma once

#include <X11/Xlib.h>

#include <optional>

#include "platform/iplug/graphics/x11/X11Input.h"

namespace iplug::igraphics::x11
{
// X events to input events, without any request to the server. UI thread.
std::optional<InputEvent> TranslateButtonPress(const XButtonEvent& e);
std::optional<InputEvent> TranslateButtonRelease(const XButtonEvent& e);
// Drag while a button is held, else hover.
InputEvent TranslateMotion(const XMotionEvent& e);
// Text entry, menu and box keys only; XLookupString needs the event writable.
std::optional<InputEvent> TranslateKeyPress(XKeyEvent& e);
} // namespace iplug::igraphics::x11
