#include "platform/iplug/graphics/x11/X11Window.h"

#include <X11/Xutil.h>
#include <X11/cursorfont.h>

#include <algorithm>
#include <cstdint>
#include <optional>

#include "platform/iplug/graphics/x11/X11ErrorFilter.h"
#include "platform/iplug/graphics/x11/X11EventTranslate.h"

namespace iplug::igraphics::x11
{
namespace
{
constexpr long kEventMask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                            EnterWindowMask | LeaveWindowMask | KeyPressMask | KeyReleaseMask |
                            StructureNotifyMask | FocusChangeMask | VisibilityChangeMask;
// Host windows above ours deeper than this are not watched (real hosts nest a few).
constexpr int kMaxAncestors = 32;

bool ValidSize(int w, int h) { return w > 0 && h > 0 && w <= X11Window::kMaxSide && h <= X11Window::kMaxSide; }

// An InputOnly window has no depth: a window made inside it with its depth is refused (BadMatch).
bool IsDrawable(const XWindowAttributes& window) { return window.c_class == InputOutput; }

int NativeByteOrder()
{
  const uint32_t probe = 1;
  return *reinterpret_cast<const unsigned char*>(&probe) == 1 ? LSBFirst : MSBFirst;
}

// The part of `area` inside both the buffer and the window, or nothing.
std::optional<WindowRect> Clip(WindowRect area, int w, int h)
{
  const int x0 = std::max(area.x, 0), y0 = std::max(area.y, 0);
  const int x1 = std::min(area.x + area.w, w), y1 = std::min(area.y + area.h, h);
  if (x1 <= x0 || y1 <= y0) return std::nullopt;
  return WindowRect{x0, y0, x1 - x0, y1 - y0};
}

int ShiftOf(unsigned long mask)
{
  int s = 0;
  while (mask && !(mask & 1)) mask >>= 1, ++s;
  return s;
}

int BitsOf(unsigned long mask)
{
  int n = 0;
  for (; mask; mask >>= 1) n += mask & 1;
  return n;
}

// An 8-bit channel scaled into the visual's channel mask.
unsigned long Channel(uint32_t v8, unsigned long mask)
{
  const int bits = BitsOf(mask);
  const unsigned long v = bits >= 8 ? v8 << (bits - 8) : v8 >> (8 - bits);
  return (v << ShiftOf(mask)) & mask;
}
} // namespace

X11Window::X11Window(IInputSink& sink) : mSink(sink) {}

X11Window::~X11Window() { Close(); }

bool X11Window::Open(void* parent, int windowWidth, int windowHeight)
{
  if (mDisplay || !parent || !ValidSize(windowWidth, windowHeight)) return false;
  mDisplay = XOpenDisplay(nullptr);
  if (!mDisplay) return false;
  mParent = static_cast<Window>(reinterpret_cast<uintptr_t>(parent));
  // A parent the host already destroyed (or never had), or one nothing can be drawn into, fails
  // the open, not the process.
  CatchErrors(mDisplay, mParent, None);

  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(mDisplay, mParent, &attributes) || !IsDrawable(attributes))
  {
    Close();
    return false;
  }
  mVisual = attributes.visual;
  mDepth = attributes.depth;
  const int screen = XScreenNumberOfScreen(attributes.screen);
  if (mVisual != DefaultVisual(mDisplay, screen)) mColormap = XCreateColormap(mDisplay, mParent, mVisual, AllocNone);
  mDirectFormat = (mDepth == 24 || mDepth == 32) && mVisual->red_mask == 0xFF0000 && mVisual->green_mask == 0xFF00 &&
                  mVisual->blue_mask == 0xFF;

  // No background: the server never clears the window, so nothing flickers before a copy.
  XSetWindowAttributes set{};
  set.background_pixmap = None;
  set.border_pixel = 0;
  set.colormap = mColormap ? mColormap : attributes.colormap;
  set.event_mask = kEventMask;
  mWidth = windowWidth;
  mHeight = windowHeight;
  mWindow = XCreateWindow(mDisplay, mParent, 0, 0, static_cast<unsigned>(mWidth), static_cast<unsigned>(mHeight), 0,
                          mDepth, InputOutput, mVisual, CWBackPixmap | CWBorderPixel | CWColormap | CWEventMask, &set);
  CatchErrors(mDisplay, mParent, mWindow);
  mGC = XCreateGC(mDisplay, mWindow, 0, nullptr);
  XMapWindow(mDisplay, mWindow);
  WatchAncestors();
  XSync(mDisplay, False);
  // Whatever failed of what the open asked for, it has no window to show.
  if (SawError(mDisplay))
  {
    Close();
    return false;
  }
  UpdateViewable();
  return true;
}

bool X11Window::CanDrawInto(void* parent)
{
  Display* display = XOpenDisplay(nullptr);
  if (!display) return false;
  const auto window = static_cast<Window>(reinterpret_cast<uintptr_t>(parent));
  CatchErrors(display, window, None);
  XWindowAttributes attributes{};
  const bool can = XGetWindowAttributes(display, window, &attributes) && IsDrawable(attributes);
  StopCatchingErrors(display);
  XCloseDisplay(display);
  return can;
}

void X11Window::WatchAncestors()
{
  // From our parent up to the root's child (a window manager's frame, once there is one).
  std::vector<Window> chain;
  Window w = mParent;
  while (w && static_cast<int>(chain.size()) < kMaxAncestors)
  {
    Window root = 0, up = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(mDisplay, w, &root, &up, &children, &count)) break;
    if (children) XFree(children);
    chain.push_back(w);
    if (!up || up == root) break;
    w = up;
  }
  // Masks are per connection: the host's own selection on its windows is untouched.
  for (Window a : chain)
    if (std::find(mAncestors.begin(), mAncestors.end(), a) == mAncestors.end())
      XSelectInput(mDisplay, a, StructureNotifyMask);
  mAncestors = std::move(chain);
}

bool X11Window::IsWatched(Window window) const
{
  return window == mWindow || std::find(mAncestors.begin(), mAncestors.end(), window) != mAncestors.end();
}

void X11Window::UpdateViewable()
{
  // IsViewable: our window and every ancestor are mapped.
  XWindowAttributes attributes{};
  mMapped = !mGone && XGetWindowAttributes(mDisplay, mWindow, &attributes) && attributes.map_state == IsViewable;
  const bool viewable = mMapped && !mFullyObscured;
  // What the window showed is lost, and the back buffer may be behind: the next present is whole.
  if (viewable && !mViewable) mStale = true;
  mViewable = viewable;
}

void X11Window::Close()
{
  if (!mDisplay) return;
  for (Cursor& c : mCursors)
    if (c) XFreeCursor(mDisplay, c), c = 0;
  if (mBlankCursor) XFreeCursor(mDisplay, mBlankCursor), mBlankCursor = 0;
  if (mGC) XFreeGC(mDisplay, mGC), mGC = nullptr;
  if (mWindow && !mGone && !SawGoneWindow(mDisplay)) XDestroyWindow(mDisplay, mWindow);
  if (mColormap) XFreeColormap(mDisplay, mColormap), mColormap = 0;
  // Errors of a destroy that raced the host's own are swallowed here, before the hooks go.
  XSync(mDisplay, True);
  StopCatchingErrors(mDisplay);
  XCloseDisplay(mDisplay);
  mDisplay = nullptr;
  mWindow = 0;
  mParent = 0;
  mGone = false;
  mHidden = mLocked = false;
  mButtonsDown = 0;
  mFocused = false;
  mLastBuffer = {nullptr, 0, 0, 0};
  mAncestors.clear();
  mMapped = mFullyObscured = mViewable = mStale = false;
}

void* X11Window::NativeHandle() const { return reinterpret_cast<void*>(static_cast<uintptr_t>(mWindow)); }

void X11Window::Resize(int windowWidth, int windowHeight)
{
  if (!ValidSize(windowWidth, windowHeight)) return;
  mWidth = windowWidth;
  mHeight = windowHeight;
  mLastBuffer = {nullptr, 0, 0, 0};
  if (!mDisplay || mGone) return;
  XResizeWindow(mDisplay, mWindow, static_cast<unsigned>(mWidth), static_cast<unsigned>(mHeight));
  XFlush(mDisplay);
}

void X11Window::Present(const BackBufferView& buffer, const WindowRect& changed)
{
  if (!buffer.data || buffer.width <= 0 || buffer.height <= 0 || buffer.stride < buffer.width * 4) return;
  mLastBuffer = buffer;
  if (!mDisplay || mGone || !mViewable) return;
  CopyToWindow(buffer, mStale ? WindowRect{0, 0, mWidth, mHeight} : changed);
  mStale = false;
  XFlush(mDisplay);
}

void X11Window::Sync()
{
  if (mDisplay) XSync(mDisplay, False);
}

void X11Window::CopyToWindow(const BackBufferView& buffer, WindowRect area)
{
  const auto clipped = Clip(area, std::min(buffer.width, mWidth), std::min(buffer.height, mHeight));
  if (!clipped) return;
  if (!mDirectFormat)
  {
    CopyConverted(buffer, *clipped);
    return;
  }
  // The buffer's own bytes as an image: Xlib reads the area and sends it in pieces when large.
  XImage image{};
  image.width = buffer.width;
  image.height = buffer.height;
  image.format = ZPixmap;
  image.data = const_cast<char*>(reinterpret_cast<const char*>(buffer.data));
  image.byte_order = NativeByteOrder();
  image.bitmap_unit = 32;
  image.bitmap_bit_order = NativeByteOrder();
  image.bitmap_pad = 32;
  image.depth = mDepth;
  image.bytes_per_line = buffer.stride;
  image.bits_per_pixel = 32;
  image.red_mask = 0xFF0000;
  image.green_mask = 0xFF00;
  image.blue_mask = 0xFF;
  if (!XInitImage(&image)) return;
  XPutImage(mDisplay, mWindow, mGC, &image, clipped->x, clipped->y, clipped->x, clipped->y,
            static_cast<unsigned>(clipped->w), static_cast<unsigned>(clipped->h));
}

void X11Window::CopyConverted(const BackBufferView& buffer, const WindowRect& area)
{
  // Visuals of other channel layouts (16-bit and the like): pixel by pixel into the server's format.
  XImage* image = XCreateImage(mDisplay, mVisual, static_cast<unsigned>(mDepth), ZPixmap, 0, nullptr,
                               static_cast<unsigned>(area.w), static_cast<unsigned>(area.h), 32, 0);
  if (!image) return;
  std::vector<char> pixels(static_cast<size_t>(image->bytes_per_line) * static_cast<size_t>(area.h));
  image->data = pixels.data();
  for (int y = 0; y < area.h; ++y)
  {
    const auto* row = reinterpret_cast<const uint32_t*>(buffer.data + static_cast<size_t>(area.y + y) * buffer.stride);
    for (int x = 0; x < area.w; ++x)
    {
      const uint32_t p = row[area.x + x];
      XPutPixel(image, x, y,
                Channel((p >> 16) & 0xFF, mVisual->red_mask) | Channel((p >> 8) & 0xFF, mVisual->green_mask) |
                  Channel(p & 0xFF, mVisual->blue_mask));
    }
  }
  XPutImage(mDisplay, mWindow, mGC, image, 0, 0, area.x, area.y, static_cast<unsigned>(area.w),
            static_cast<unsigned>(area.h));
  image->data = nullptr;   // ours, freed by the vector
  XDestroyImage(image);
}

Cursor X11Window::CursorFor(ECursor cursor)
{
  const auto i = static_cast<size_t>(cursor);
  if (i >= mCursors.size()) return None;
  if (!mCursors[i])
  {
    static constexpr unsigned kShapes[] = {XC_left_ptr, XC_bottom_right_corner, XC_hand2, XC_xterm};
    mCursors[i] = XCreateFontCursor(mDisplay, kShapes[i]);
  }
  return mCursors[i];
}

void X11Window::SetCursor(ECursor cursor)
{
  if (cursor == mCursor && mDisplay) return;
  mCursor = cursor;
  if (!mDisplay || mGone || mHidden) return;
  XDefineCursor(mDisplay, mWindow, CursorFor(cursor));
  XFlush(mDisplay);
}

void X11Window::HideCursor(bool hide, bool lock)
{
  if (!mDisplay || mGone) return;
  if (hide && !mHidden)
  {
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned mask = 0;
    if (!XQueryPointer(mDisplay, mWindow, &root, &child, &rootX, &rootY, &x, &y, &mask)) return;
    if (!mBlankCursor)
    {
      // An empty 1 x 1 pixmap cursor.
      const char empty[1] = {0};
      Pixmap pixmap = XCreateBitmapFromData(mDisplay, mWindow, empty, 1, 1);
      XColor black{};
      mBlankCursor = XCreatePixmapCursor(mDisplay, pixmap, pixmap, &black, &black, 0, 0);
      XFreePixmap(mDisplay, pixmap);
    }
    XDefineCursor(mDisplay, mWindow, mBlankCursor);
    mHidden = true;
    mHideX = x;
    mHideY = y;
    mVirtualX = static_cast<float>(x);
    mVirtualY = static_cast<float>(y);
  }
  else if (!hide && mHidden)
  {
    mHidden = false;
    XDefineCursor(mDisplay, mWindow, CursorFor(mCursor));
    if (mLocked) XWarpPointer(mDisplay, None, mWindow, 0, 0, 0, 0, mHideX, mHideY);
  }
  mLocked = hide && lock;
  XFlush(mDisplay);
}

void X11Window::MarkGone()
{
  mGone = true;
  mViewable = mStale = false;
  mHidden = mLocked = false;
  mButtonsDown = 0;
}

void X11Window::FollowFocusWish()
{
  const bool want = mSink.WantsKeyboardFocus();
  if (want == mFocused) return;
  mFocused = want;
  // While a text entry is open our window takes the keys; then they go back to the host.
  XSetInputFocus(mDisplay, want ? mWindow : mParent, RevertToParent, CurrentTime);
}

void X11Window::Deliver(InputEvent event)
{
  if (mLocked && event.kind != InputKind::Out && event.kind != InputKind::Key)
  {
    event.x = mVirtualX;
    event.y = mVirtualY;
  }
  mSink.OnInput(event);
}

void X11Window::HandleMotion(const XMotionEvent& motion)
{
  InputEvent event = TranslateMotion(motion);
  if (mLocked)
  {
    // The pointer goes back to where it was hidden; the way it moved is the drag. The warp's own
    // motion moves by nothing and is dropped.
    const int dx = motion.x - mHideX, dy = motion.y - mHideY;
    if (dx == 0 && dy == 0) return;
    mVirtualX += static_cast<float>(dx);
    mVirtualY += static_cast<float>(dy);
    XWarpPointer(mDisplay, None, mWindow, 0, 0, 0, 0, mHideX, mHideY);
  }
  Deliver(event);
}

bool X11Window::HandleEvent(XEvent& event, std::vector<WindowRect>& exposed)
{
  // Map changes of ours or of an ancestor; a reparented ancestor changes the chain itself.
  if (IsWatched(event.xany.window))
  {
    if (event.type == MapNotify || event.type == UnmapNotify) return true;
    if (event.type == ReparentNotify)
    {
      WatchAncestors();
      return true;
    }
  }
  if (event.xany.window != mWindow) return false;
  switch (event.type)
  {
  case VisibilityNotify:
    mFullyObscured = event.xvisibility.state == VisibilityFullyObscured;
    return true;
  case Expose:
    exposed.push_back({event.xexpose.x, event.xexpose.y, event.xexpose.width, event.xexpose.height});
    break;
  case ButtonPress:
    if (event.xbutton.button <= Button3) ++mButtonsDown;
    if (auto in = TranslateButtonPress(event.xbutton)) Deliver(*in);
    break;
  case ButtonRelease:
    if (event.xbutton.button <= Button3 && mButtonsDown > 0) --mButtonsDown;
    if (auto in = TranslateButtonRelease(event.xbutton)) Deliver(*in);
    break;
  case LeaveNotify:
    // Leaving during a drag (the press's implicit grab) or a locked drag is no leave; the end of
    // a grab with the pointer outside is.
    if ((event.xcrossing.mode == NotifyNormal && mButtonsDown == 0 && !mLocked) ||
        event.xcrossing.mode == NotifyUngrab)
    {
      InputEvent out;
      out.kind = InputKind::Out;
      Deliver(out);
    }
    break;
  case KeyPress:
    if (auto in = TranslateKeyPress(event.xkey)) Deliver(*in);
    break;
  case DestroyNotify:
    if (event.xdestroywindow.window == mWindow) MarkGone();
    break;
  default:
    // Sizes the host sets on its own are ignored: the editor decides its size.
    break;
  }
  return false;
}

void X11Window::PumpEvents()
{
  if (!mDisplay || mPumping) return;
  mPumping = true;
  std::vector<WindowRect> exposed;
  std::optional<XMotionEvent> motion;   // only the last queued motion counts
  bool visibilityChanged = false;
  while (mDisplay && !mGone && XPending(mDisplay) > 0)
  {
    XEvent event;
    XNextEvent(mDisplay, &event);
    if (event.type == MotionNotify)
    {
      if (event.xmotion.window == mWindow) motion = event.xmotion;
      continue;
    }
    // Input keeps its order: a motion queued before a press arrives before it.
    if (motion && event.type != Expose)
    {
      HandleMotion(*motion);
      motion.reset();
    }
    visibilityChanged = HandleEvent(event, exposed) || visibilityChanged;
  }
  if (motion && mDisplay && !mGone) HandleMotion(*motion);
  if (mDisplay && SawGoneWindow(mDisplay)) MarkGone();
  if (mDisplay && !mGone)
  {
    if (visibilityChanged) UpdateViewable();
    FollowFocusWish();
    // An expose copies what the back buffer holds; nothing is repainted. Shown again, the back
    // buffer may be behind: the next present copies everything.
    if (mLastBuffer.data && mViewable && !mStale)
      for (const WindowRect& r : exposed) CopyToWindow(mLastBuffer, r);
    XFlush(mDisplay);
  }
  mPumping = false;
}
} // namespace iplug::igraphics::x11
