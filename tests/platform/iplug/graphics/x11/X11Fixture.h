#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/iplug/graphics/x11/X11Window.h"
#include "platform/iplug/graphics/x11/testing/X11TestClient.h"
#include "platform/iplug/graphics/x11/testing/XvfbServer.h"

namespace x11test
{
using iplug::igraphics::x11::InputEvent;
using iplug::igraphics::x11::InputKey;
using iplug::igraphics::x11::InputKind;
using iplug::igraphics::x11::X11Window;
using iplug::igraphics::x11::testing::X11TestClient;

// Keeps what the window hands on; a test may react to each event as the graphics object would.
struct RecordingSink : iplug::igraphics::x11::IInputSink
{
  void OnInput(const InputEvent& e) override
  {
    events.push_back(e);
    if (onInput) onInput(e);
  }
  bool WantsKeyboardFocus() const override { return wantsFocus; }

  std::vector<InputEvent> events;
  std::function<void(const InputEvent&)> onInput;
  bool wantsFocus = false;
};

// An Xvfb server for the whole test program, the X error recorder in place of the default
// handler, and per test a parent window with our window opened in it.
class X11Fixture : public ::testing::Test
{
protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;
  void TearDown() override;

  void OpenIn(int width, int height);
  // Pumps until the window handed on something, or about a second passed.
  void PumpUntilInput(size_t count = 1);
  void PumpFor(int ms);
  // Our window's pixels once the server has handled everything our window sent: the client's
  // screenshot travels on another connection, which the server may serve first.
  std::vector<uint32_t> ShotOfOurWindow(int width, int height);
  static void* AsParent(unsigned long window) { return reinterpret_cast<void*>(static_cast<uintptr_t>(window)); }
  unsigned long OurWindow() const { return static_cast<unsigned long>(reinterpret_cast<uintptr_t>(window->NativeHandle())); }

  static std::unique_ptr<iplug::igraphics::x11::testing::XvfbServer> server;
  X11TestClient client;
  RecordingSink sink;
  std::unique_ptr<X11Window> window;
  unsigned long parent = 0;
  int errorsBefore = 0;
};

// An ARGB32 back buffer with a different colour in every pixel.
struct TestBuffer
{
  TestBuffer(int w, int h, uint32_t seed);
  iplug::igraphics::BackBufferView View() const;
  int width, height;
  std::vector<uint32_t> pixels;
};
} // namespace x11test
