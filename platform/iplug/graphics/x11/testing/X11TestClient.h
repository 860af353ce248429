#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace iplug::igraphics::x11::testing
{
// The other side of the editor window in tests and the harness: the host's parent window, a
// user's pointer and keys (XTest, on this client's own connection), screenshots. X ids are
// passed as unsigned long so callers need no X header. One thread at a time.
class X11TestClient
{
public:
  X11TestClient();
  ~X11TestClient();
  X11TestClient(const X11TestClient&) = delete;
  X11TestClient& operator=(const X11TestClient&) = delete;

  // Connects to $DISPLAY; false, with Error() saying why, when there is no server or no XTest
  // (libXtst.so.6 in this process, the extension in the server): input needs both.
  bool Open();
  const std::string& Error() const;

  // A top-level window at (x, y), override-redirect (no window manager moves it), mapped.
  unsigned long CreateParent(int width, int height, int x = 0, int y = 0);
  // A mapped child window at (0, 0) of `parent`, as a host nests its editor frame.
  unsigned long CreateChild(unsigned long parent, int width, int height);
  // A top-level InputOnly window at (x, y), mapped: nothing can be drawn into it, yet a host may
  // pass one as the editor's parent.
  unsigned long CreateInputOnlyParent(int width, int height, int x, int y);
  // Maps (raised) or unmaps a window, as a host shows or hides its plug-in window.
  void SetMapped(unsigned long window, bool mapped);
  void DestroyWindow(unsigned long window);
  void ResizeWindow(unsigned long window, int width, int height);

  struct Geometry
  {
    int x, y, width, height;
    bool viewable;
  };
  std::optional<Geometry> GetGeometry(unsigned long window);
  std::vector<unsigned long> Children(unsigned long window);
  unsigned long FocusWindow();

  // The window's pixels as 0xAARRGGBB, alpha 0xFF, row after row (width x height).
  std::vector<uint32_t> Screenshot(unsigned long window, int width, int height);

  // Modifier keys held through a press, a click or a key: bits of these.
  enum Modifier : unsigned { kShift = 1, kControl = 2, kAlt = 4 };
  void MovePointer(int screenX, int screenY);
  void MovePointerBy(int dx, int dy);
  void PointerPosition(int& screenX, int& screenY);
  // button: 1 left, 3 right, 4/5 wheel.
  void Button(int button, bool press, unsigned modifiers = 0);
  void Click(int button, unsigned modifiers = 0);
  // A key by its X keysym name ("Return", "a", "minus").
  bool Key(const std::string& keysymName, unsigned modifiers = 0);
  // Waits until the server has handled everything sent so far.
  void Sync();

private:
  void Modifiers(unsigned modifiers, bool press);
  struct Impl;
  Impl* mImpl;
};

// Records X errors on every display connection of the process (the plug-in's too) in place of
// the default handler, which exits. Install once, early; any thread.
void InstallXErrorRecorder();
int RecordedXErrors();
// Xlib's default handler back, which exits the process on any error, as in a host that sets none.
void UseDefaultXErrorHandler();
std::string LastXError();
} // namespace iplug::igraphics::x11::testing
