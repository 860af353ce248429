#pragma once

#include <X11/Xlib.h>

namespace iplug::igraphics::x11
{
// Swallows, on our own display connection only, the errors a request about our window raises
// once the host has destroyed it (with its parent) before we saw it go. The process-wide error
// handler belongs to the host (Xlib's default one exits the process), so these must never reach
// it. Errors about anything else still go to the host's handler. Any thread.
// Our display connection talks about the host's parent and our child, and watches the map state
// of the host's windows above them: errors of looking one of those up once it is gone are dropped.
void FilterErrorsOfGoneWindows(Display* display, Window parent, Window child);
// True once an error about one of them was swallowed: the window is gone.
bool SawGoneWindow(Display* display);
void StopFilteringErrors(Display* display);
} // namespace iplug::igraphics::x11
