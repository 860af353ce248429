#include "platform/iplug/graphics/x11/X11ErrorFilter.h"

#include <algorithm>
#include <mutex>
#include <vector>

// Xlib's extension interface: the per-connection error hook. It defines min and max as macros.
#include <X11/Xlibint.h>
#undef min
#undef max

namespace iplug::igraphics::x11
{
namespace
{
struct Caught
{
  Display* display;
  Window parent;
  Window child;
  bool sawGone;
  bool sawError;
};

std::mutex& RegistryMutex()
{
  static std::mutex m;
  return m;
}

std::vector<Caught>& Registry()
{
  static std::vector<Caught> r;
  return r;
}

// Xlib calls this for every error of the display it was set on; false keeps the error from the
// process-wide handler.
Bool CatchWireError(Display* display, XErrorEvent* error, xError*)
{
  std::lock_guard<std::mutex> lock(RegistryMutex());
  for (Caught& c : Registry())
  {
    if (c.display != display) continue;
    const bool aboutOurs = error->resourceid != None && (error->resourceid == c.parent || error->resourceid == c.child);
    c.sawGone = c.sawGone || ((error->error_code == BadWindow || error->error_code == BadDrawable) && aboutOurs);
    c.sawError = true;
    return False;
  }
  return True;
}

// Every error code a connection can receive, core and extension alike.
constexpr int kFirstCode = BadRequest, kLastCode = 255;
} // namespace

void CatchErrors(Display* display, Window parent, Window child)
{
  {
    std::lock_guard<std::mutex> lock(RegistryMutex());
    auto& r = Registry();
    auto it = std::find_if(r.begin(), r.end(), [display](const Caught& c) { return c.display == display; });
    if (it == r.end())
      r.push_back({display, parent, child, false, false});
    else
      it->parent = parent, it->child = child;
  }
  for (int code = kFirstCode; code <= kLastCode; ++code) XESetWireToError(display, code, &CatchWireError);
}

bool SawGoneWindow(Display* display)
{
  std::lock_guard<std::mutex> lock(RegistryMutex());
  for (const Caught& c : Registry())
    if (c.display == display) return c.sawGone;
  return false;
}

bool SawError(Display* display)
{
  std::lock_guard<std::mutex> lock(RegistryMutex());
  for (const Caught& c : Registry())
    if (c.display == display) return c.sawError;
  return false;
}

void StopCatchingErrors(Display* display)
{
  for (int code = kFirstCode; code <= kLastCode; ++code) XESetWireToError(display, code, nullptr);
  std::lock_guard<std::mutex> lock(RegistryMutex());
  auto& r = Registry();
  r.erase(std::remove_if(r.begin(), r.end(), [display](const Caught& c) { return c.display == display; }), r.end());
}
} // namespace iplug::igraphics::x11
