#include "platform/iplug/graphics/x11/X11ErrorFilter.h"

#include <algorithm>
#include <mutex>
#include <vector>

// Xlib's extension interface: the per-connection error hook. It defines min and max as macros.
#include <X11/Xlibint.h>
#include <X11/Xproto.h>
#undef min
#undef max

namespace iplug::igraphics::x11
{
namespace
{
struct Filtered
{
  Display* display;
  Window parent;
  Window child;
  bool sawGone;
};

std::mutex& RegistryMutex()
{
  static std::mutex m;
  return m;
}

std::vector<Filtered>& Registry()
{
  static std::vector<Filtered> r;
  return r;
}

// Xlib calls this for every error of the display it was set on; false drops the error.
Bool FilterWireError(Display* display, XErrorEvent* error, xError*)
{
  std::lock_guard<std::mutex> lock(RegistryMutex());
  for (Filtered& f : Registry())
  {
    if (f.display != display) continue;
    const bool aboutOurs = error->resourceid != None && (error->resourceid == f.parent || error->resourceid == f.child);
    const bool gone = (error->error_code == BadWindow || error->error_code == BadDrawable) && aboutOurs;
    // Focus to a window that is no longer viewable.
    const bool unviewable = error->error_code == BadMatch && error->request_code == X_SetInputFocus;
    // A host window above ours, gone while we looked up or watched the chain (ours go with it).
    const bool ancestor = error->error_code == BadWindow && !aboutOurs &&
                          (error->request_code == X_QueryTree || error->request_code == X_ChangeWindowAttributes);
    if (!gone && !unviewable && !ancestor) return True;
    f.sawGone = f.sawGone || gone;
    return False;
  }
  return True;
}

constexpr int kFilteredCodes[] = {BadWindow, BadDrawable, BadMatch};
} // namespace

void FilterErrorsOfGoneWindows(Display* display, Window parent, Window child)
{
  {
    std::lock_guard<std::mutex> lock(RegistryMutex());
    auto& r = Registry();
    auto it = std::find_if(r.begin(), r.end(), [display](const Filtered& f) { return f.display == display; });
    if (it == r.end())
      r.push_back({display, parent, child, false});
    else
      it->parent = parent, it->child = child;
  }
  for (int code : kFilteredCodes) XESetWireToError(display, code, &FilterWireError);
}

bool SawGoneWindow(Display* display)
{
  std::lock_guard<std::mutex> lock(RegistryMutex());
  for (const Filtered& f : Registry())
    if (f.display == display) return f.sawGone;
  return false;
}

void StopFilteringErrors(Display* display)
{
  for (int code : kFilteredCodes) XESetWireToError(display, code, nullptr);
  std::lock_guard<std::mutex> lock(RegistryMutex());
  auto& r = Registry();
  r.erase(std::remove_if(r.begin(), r.end(), [display](const Filtered& f) { return f.display == display; }), r.end());
}
} // namespace iplug::igraphics::x11
