/*
 * A test-side X client on its own connection that plays both host and user. It creates, maps,
 * resizes and destroys windows, and reads back geometry, child lists, focus and pixels. It fakes
 * pointer and key input through XTest, whose functions are looked up once from the runtime library
 * on first use. Open refuses when those functions or the server's extension are missing, so the
 * input methods call them without checks. The window and input methods use the display unchecked
 * and need a successful Open first. Most of them end with XSync so the server has acted before the
 * test looks. A process-wide error handler counts X errors and keeps the text of the last one.
 */
#include "platform/iplug/graphics/x11/testing/X11TestClient.h"

#include <X11/Xlib.h>
#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <dlfcn.h>

#include <atomic>
#include <cstdlib>
#include <mutex>

namespace iplug::igraphics::x11::testing
{
namespace
{
// XTest from the runtime library, so the tests need no development package for it.
struct XTestApi
{
  using FakeButton = int (*)(Display*, unsigned, Bool, unsigned long);
  using FakeKey = int (*)(Display*, unsigned, Bool, unsigned long);
  using FakeMotion = int (*)(Display*, int, int, int, unsigned long);
  using FakeRelative = int (*)(Display*, int, int, unsigned long);
  FakeButton button = nullptr;
  FakeKey key = nullptr;
  FakeMotion motion = nullptr;
  FakeRelative relative = nullptr;
  std::string error;   // why it cannot be used; empty when it can

  // All four calls must resolve. Otherwise `error` holds the reason and the pointers that were
  // found are never used.
  XTestApi()
  {
    void* lib = dlopen("libXtst.so.6", RTLD_NOW | RTLD_LOCAL);
    if (!lib)
    {
      // dlerror can return null, so a fixed message stands in for it.
      const char* why = dlerror();
      error = why ? why : "libXtst.so.6 cannot be loaded";
      return;
    }
    button = reinterpret_cast<FakeButton>(dlsym(lib, "XTestFakeButtonEvent"));
    key = reinterpret_cast<FakeKey>(dlsym(lib, "XTestFakeKeyEvent"));
    motion = reinterpret_cast<FakeMotion>(dlsym(lib, "XTestFakeMotionEvent"));
    relative = reinterpret_cast<FakeRelative>(dlsym(lib, "XTestFakeRelativeMotionEvent"));
    if (!button || !key || !motion || !relative) error = "libXtst.so.6 lacks the XTest calls";
  }
};

const XTestApi& XTest()
{
  // A function-local static: the library is looked up once, on the first call, and C++ makes that
  // initialization thread-safe.
  static const XTestApi api;
  return api;
}

// The count is atomic and the text sits under a mutex, because the handler runs on whichever
// thread's Xlib call got the error.
std::atomic<int> gErrors{0};
std::mutex gLastMutex;
std::string gLast;

// Replaces Xlib's default handler, which ends the process. This one only records the error code's
// text with the request and resource it concerns. For example, it might produce "BadWindow ...
// (request 3, resource 4194305)".
int RecordError(Display* display, XErrorEvent* error)
{
  // XGetErrorText writes at most the buffer's size, so longer texts are cut off.
  char text[128] = {};
  XGetErrorText(display, error->error_code, text, sizeof(text));
  {
    std::lock_guard<std::mutex> lock(gLastMutex);
    gLast = std::string(text) + " (request " + std::to_string(error->request_code) + ", resource " +
            std::to_string(error->resourceid) + ")";
  }
  gErrors.fetch_add(1);
  return 0;
}
} // namespace

struct X11TestClient::Impl
{
  Display* display = nullptr;
  std::string error;
};

X11TestClient::X11TestClient() : mImpl(new Impl) {}

X11TestClient::~X11TestClient()
{
  if (mImpl->display) XCloseDisplay(mImpl->display);
  delete mImpl;
}

bool X11TestClient::Open()
{
  // Opening an open client does nothing and keeps the connection.
  if (mImpl->display) return true;
  // Without XTest every click and key would quietly do nothing: no client at all, and why.
  if (!XTest().error.empty())
  {
    mImpl->error = "no XTest: " + XTest().error;
    return false;
  }
  mImpl->display = XOpenDisplay(nullptr);
  if (!mImpl->display)
  {
    const char* name = std::getenv("DISPLAY");
    mImpl->error = std::string("cannot open display ") + (name ? name : "(DISPLAY unset)");
    return false;
  }
  int opcode = 0, firstEvent = 0, firstError = 0;
  // The library being present is not enough: the server must offer the XTEST extension as well.
  if (!XQueryExtension(mImpl->display, "XTEST", &opcode, &firstEvent, &firstError))
  {
    XCloseDisplay(mImpl->display);
    mImpl->display = nullptr;
    mImpl->error = "the X server has no XTEST extension";
    return false;
  }
  // A fresh open forgets the reason a previous attempt failed.
  mImpl->error.clear();
  return true;
}

const std::string& X11TestClient::Error() const { return mImpl->error; }

// Override-redirect keeps the window manager from reparenting or moving it, so it stays a direct
// child of the root at x, y. It plays the host's top-level window, with a black background.
unsigned long X11TestClient::CreateParent(int width, int height, int x, int y)
{
  Display* d = mImpl->display;
  XSetWindowAttributes set{};
  set.override_redirect = True;
  set.background_pixel = BlackPixel(d, DefaultScreen(d));
  const Window w = XCreateWindow(d, DefaultRootWindow(d), x, y, static_cast<unsigned>(width),
                                 static_cast<unsigned>(height), 0, CopyFromParent, InputOutput, CopyFromParent,
                                 CWOverrideRedirect | CWBackPixel, &set);
  XMapRaised(d, w);
  XSync(d, False);
  return w;
}

// A plain child window, mapped and synced; it is viewable only while the parent is.
unsigned long X11TestClient::CreateChild(unsigned long parent, int width, int height)
{
  Display* d = mImpl->display;
  XSetWindowAttributes set{};
  set.background_pixel = BlackPixel(d, DefaultScreen(d));
  const Window w = XCreateWindow(d, parent, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height), 0,
                                 CopyFromParent, InputOutput, CopyFromParent, CWBackPixel, &set);
  XMapWindow(d, w);
  XSync(d, False);
  return w;
}

// An InputOnly window has depth 0 and no background, so X11Window::CanDrawInto reports false for
// it.
unsigned long X11TestClient::CreateInputOnlyParent(int width, int height, int x, int y)
{
  Display* d = mImpl->display;
  XSetWindowAttributes set{};
  set.override_redirect = True;
  const Window w = XCreateWindow(d, DefaultRootWindow(d), x, y, static_cast<unsigned>(width),
                                 static_cast<unsigned>(height), 0, 0, InputOnly, CopyFromParent, CWOverrideRedirect,
                                 &set);
  XMapRaised(d, w);
  XSync(d, False);
  return w;
}

// Mapping also raises the window to the top of its siblings.
void X11TestClient::SetMapped(unsigned long window, bool mapped)
{
  if (mapped)
    XMapRaised(mImpl->display, window);
  else
    XUnmapWindow(mImpl->display, window);
  XSync(mImpl->display, False);
}

void X11TestClient::DestroyWindow(unsigned long window)
{
  XDestroyWindow(mImpl->display, window);
  XSync(mImpl->display, False);
}

void X11TestClient::ResizeWindow(unsigned long window, int width, int height)
{
  XResizeWindow(mImpl->display, window, static_cast<unsigned>(width), static_cast<unsigned>(height));
  XSync(mImpl->display, False);
}

// Empty when XGetAttributes fails, for example on a destroyed window; the X error then also
// reaches whatever error handler is installed.
std::optional<X11TestClient::Geometry> X11TestClient::GetGeometry(unsigned long window)
{
  XWindowAttributes a{};
  if (!XGetWindowAttributes(mImpl->display, window, &a)) return std::nullopt;
  // x and y are relative to the parent. Viewable means the window and all its ancestors are
  // mapped.
  return Geometry{a.x, a.y, a.width, a.height, a.map_state == IsViewable};
}

std::vector<unsigned long> X11TestClient::Children(unsigned long window)
{
  Window root = 0, parent = 0, *children = nullptr;
  unsigned n = 0;
  std::vector<unsigned long> out;
  if (!XQueryTree(mImpl->display, window, &root, &parent, &children, &n)) return out;
  out.assign(children, children + n);
  if (children) XFree(children);
  return out;
}

unsigned long X11TestClient::FocusWindow()
{
  Window focus = 0;
  int revert = 0;
  // XGetInputFocus waits for the server's reply, so no sync is needed. The result may also be the
  // special values None or PointerRoot.
  XGetInputFocus(mImpl->display, &focus, &revert);
  return focus;
}

// Each pixel comes back as opaque 0xFFRRGGBB, whatever the server's visual. If XGetImage fails,
// for example on a window that is not viewable, the result is empty.
std::vector<uint32_t> X11TestClient::Screenshot(unsigned long window, int width, int height)
{
  std::vector<uint32_t> out;
  XImage* image = XGetImage(mImpl->display, window, 0, 0, static_cast<unsigned>(width),
                            static_cast<unsigned>(height), AllPlanes, ZPixmap);
  if (!image) return out;
  out.reserve(static_cast<size_t>(width) * static_cast<size_t>(height));
  const unsigned long rm = image->red_mask, gm = image->green_mask, bm = image->blue_mask;
  // Scales a channel of any width to 8 bits. For red mask 0xF800, the shift is 11 and the mask
  // becomes 0x1F. A raw 31 then gives 31 * 255 / 31 = 255, and 16 gives 16 * 255 / 31 = 131.
  auto channel = [](unsigned long pixel, unsigned long mask) {
    if (!mask) return 0u;
    int shift = 0;
    while (!(mask & 1)) mask >>= 1, ++shift;
    const unsigned long v = (pixel >> shift) & mask;
    // An 8-bit channel passes through unchanged.
    return static_cast<unsigned>(mask == 0xFF ? v : v * 255 / mask);
  };
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
    {
      const unsigned long p = XGetPixel(image, x, y);
      // The shifts bind tighter than the ors, so each channel lands in its own byte.
      out.push_back(0xFF000000u | channel(p, rm) << 16 | channel(p, gm) << 8 | channel(p, bm));
    }
  XDestroyImage(image);
  return out;
}

void X11TestClient::MovePointer(int screenX, int screenY)
{
  // Screen -1 moves the pointer on the screen it is already on.
  XTest().motion(mImpl->display, -1, screenX, screenY, CurrentTime);
  XSync(mImpl->display, False);
}

void X11TestClient::MovePointerBy(int dx, int dy)
{
  XTest().relative(mImpl->display, dx, dy, CurrentTime);
  XSync(mImpl->display, False);
}

void X11TestClient::PointerPosition(int& screenX, int& screenY)
{
  Window root = 0, child = 0;
  int wx = 0, wy = 0;
  unsigned mask = 0;
  // The position relative to the default screen's root; the window-relative values are dropped.
  XQueryPointer(mImpl->display, DefaultRootWindow(mImpl->display), &root, &child, &screenX, &screenY, &wx, &wy,
                &mask);
}

// Presses or releases the left Shift, Control and Alt keys for each bit set, without syncing; the
// callers sync after.
void X11TestClient::Modifiers(unsigned modifiers, bool press)
{
  static constexpr struct
  {
    unsigned bit;
    KeySym sym;
  } kKeys[] = {{kShift, XK_Shift_L}, {kControl, XK_Control_L}, {kAlt, XK_Alt_L}};
  for (const auto& k : kKeys)
    if (modifiers & k.bit)
      XTest().key(mImpl->display, XKeysymToKeycode(mImpl->display, k.sym), press ? True : False, CurrentTime);
}

void X11TestClient::Button(int button, bool press, unsigned modifiers)
{
  // Modifiers go down before a press and up after a release. A press and release with the same
  // modifiers keep them held throughout; a release without them leaves them down.
  if (press) Modifiers(modifiers, true);
  XTest().button(mImpl->display, static_cast<unsigned>(button), press ? True : False, CurrentTime);
  if (!press) Modifiers(modifiers, false);
  XSync(mImpl->display, False);
}

void X11TestClient::Click(int button, unsigned modifiers)
{
  Button(button, true, modifiers);
  Button(button, false, modifiers);
}

bool X11TestClient::Key(const std::string& keysymName, unsigned modifiers)
{
  // Unknown names and keysyms with no key on this keyboard return false before anything is sent.
  const KeySym sym = XStringToKeysym(keysymName.c_str());
  if (sym == NoSymbol) return false;
  const KeyCode code = XKeysymToKeycode(mImpl->display, sym);
  if (!code) return false;
  // Upper-case letters and shifted symbols need Shift on the default keyboard map.
  if (XkbKeycodeToKeysym(mImpl->display, code, 0, 0) != sym) modifiers |= kShift;
  Modifiers(modifiers, true);
  XTest().key(mImpl->display, code, True, CurrentTime);
  XTest().key(mImpl->display, code, False, CurrentTime);
  Modifiers(modifiers, false);
  XSync(mImpl->display, False);
  return true;
}

void X11TestClient::Sync()
{
  // Not open: nothing was sent (a fixture's tear-down after a failed open).
  if (mImpl->display) XSync(mImpl->display, False);
}

// Xlib keeps one error handler per process, so this replaces any earlier handler for every
// connection, not only this client's.
void InstallXErrorRecorder() { XSetErrorHandler(&RecordError); }

// The count only grows; a check for the errors of one step compares a reading before and after it.
int RecordedXErrors() { return gErrors.load(); }

// A null handler restores Xlib's default, which ends the process on the next error.
void UseDefaultXErrorHandler() { XSetErrorHandler(nullptr); }

std::string LastXError()
{
  std::lock_guard<std::mutex> lock(gLastMutex);
  return gLast;
}
} // namespace iplug::igraphics::x11::testing
