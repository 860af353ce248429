/*
 * Implements the X11 fixture. One Xvfb server and the X error recorder are set up when a suite
 * starts. Each test gets its own client connection and a fresh window that hands its input to the
 * recording sink. TearDown closes the window before the parent is destroyed and fails the test if
 * new X errors were recorded. The pump helpers poll with deadlines, and TestBuffer builds
 * repeatable pixel patterns.
 */
#include "X11Fixture.h"

#include <chrono>
#include <thread>

namespace x11test
{
std::unique_ptr<iplug::igraphics::x11::testing::XvfbServer> X11Fixture::server;

void X11Fixture::SetUpTestSuite()
{
  // Returns at once while a server is held, so a second start cannot happen before
  // TearDownTestSuite resets it.
  if (server) return;
  server = std::make_unique<iplug::igraphics::x11::testing::XvfbServer>();
  ASSERT_TRUE(server->Start()) << "Xvfb did not start";
  iplug::igraphics::x11::testing::InstallXErrorRecorder();
}

void X11Fixture::TearDownTestSuite() { server.reset(); }

void X11Fixture::SetUp()
{
  // If the server failed to start, every test fails here instead of talking to no display.
  ASSERT_TRUE(server && !server->DisplayName().empty());
  ASSERT_TRUE(client.Open()) << client.Error();
  // The baseline makes error checks count only errors raised during this test.
  errorsBefore = iplug::igraphics::x11::testing::RecordedXErrors();
  window = std::make_unique<X11Window>(sink);
}

void X11Fixture::TearDown()
{
  // The window is closed before its parent is destroyed. A parent of 0 means the test created none
  // or already destroyed it.
  window.reset();
  if (parent) client.DestroyWindow(parent);
  EXPECT_EQ(iplug::igraphics::x11::testing::RecordedXErrors(), errorsBefore)
    << iplug::igraphics::x11::testing::LastXError();
}

void X11Fixture::OpenIn(int width, int height)
{
  parent = client.CreateParent(width, height);
  ASSERT_TRUE(window->Open(AsParent(parent), width, height));
}

void X11Fixture::PumpUntilInput(size_t count)
{
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  // Gives up after about a second without failing, and callers then assert the count. A count of 0
  // returns at once.
  while (sink.events.size() < count && std::chrono::steady_clock::now() < end)
  {
    window->PumpEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

void X11Fixture::PumpFor(int ms)
{
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < end)
  {
    window->PumpEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

std::vector<uint32_t> X11Fixture::ShotOfOurWindow(int width, int height)
{
  // The sync makes the server handle our window's requests before the other connection takes the
  // screenshot.
  window->Sync();
  return client.Screenshot(OurWindow(), width, height);
}

TestBuffer::TestBuffer(int w, int h, uint32_t seed) : width(w), height(h), pixels(static_cast<size_t>(w) * h)
{
  // Alpha is always opaque. For seed 1 at 0,0: red (0*7+1)&0xFF gives 1, green (0*5+3)&0xFF gives
  // 3, blue (0^0) gives 0, so the pixel is 0xFF010300.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      pixels[static_cast<size_t>(y) * w + x] =
        0xFF000000u | ((x * 7 + seed) & 0xFF) << 16 | ((y * 5 + seed * 3) & 0xFF) << 8 | ((x ^ y) & 0xFF);
}

iplug::igraphics::BackBufferView TestBuffer::View() const
{
  // Rows are packed with a stride of width*4 bytes. The view points into pixels, so the TestBuffer
  // must outlive every use of it.
  return {reinterpret_cast<const unsigned char*>(pixels.data()), width, height, width * 4};
}
} // namespace x11test
