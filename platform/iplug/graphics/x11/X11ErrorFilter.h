#pragma once

#include <X11/Xlib.h>

namespace iplug::igraphics::x11
{
// Keeps every X error of our own display connection on it: Xlib hands it to us, never to the
// process-wide error handler, which belongs to the host (Xlib's default one exits the process).
// Only the connection's own error hooks change: the host's handler and its connections, on
// whichever threads, stay untouched. Any thread.
// `parent` and `child` (None until made) are the windows whose errors say they are gone: the host
// destroyed them. Calling again names them anew.
void CatchErrors(Display* display, Window parent, Window child);
// True once an error about one of them came: the window is gone.
bool SawGoneWindow(Display* display);
// True once any error came.
bool SawError(Display* display);
void StopCatchingErrors(Display* display);
} // namespace iplug::igraphics::x11
