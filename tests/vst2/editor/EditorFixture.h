#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/iplug/graphics/x11/testing/X11TestClient.h"
#include "platform/iplug/graphics/x11/testing/XvfbServer.h"
#include "tools/vst2host/Vst2Library.h"
#include "tools/vst2host/editor/EditorScript.h"
#include "tools/vst2host/editor/Vst2EditorSession.h"

namespace editortest
{
using iplug::igraphics::x11::testing::X11TestClient;
using vst2host::Vst2EditorSession;

// One plug-in instance of the built library with a host that shows its editor.
struct EditorHost
{
  Vst2EditorSession* connected = nullptr;   // the host's size-window handler looks here
  std::unique_ptr<vst2host::Vst2Instance> plug;
  std::unique_ptr<Vst2EditorSession> session;
};

// An Xvfb server for the test program, the X error recorder, and the built VST 2 library.
class EditorTest : public ::testing::Test
{
protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;
  void TearDown() override;

  // Opened and started, with a program chunk loaded when one is given; the editor not open yet.
  std::unique_ptr<EditorHost> MakeHost(Vst2EditorSession::Options options = {}, bool canSizeWindow = true,
                                       const std::vector<uint8_t>& state = {});
  // The program chunk of a fresh instance with GUI Scale set to `scale`.
  static std::vector<uint8_t> StateWithScale(double scale);
  // The editor window's pixels (0xAARRGGBB).
  std::vector<uint32_t> Screenshot(EditorHost& host);
  // `tools/editor-render` of a state at a scale; empty when it failed.
  static std::vector<uint32_t> HeadlessRender(const std::vector<uint8_t>& state, double scale, int& width,
                                              int& height, const std::string& pngName);
  // Where this suite's images go: $OMB_RENDER_DIR/<suite>/.
  static std::string RenderPath(const std::string& name);

  static std::unique_ptr<iplug::igraphics::x11::testing::XvfbServer> server;
  static vst2host::Vst2Library* library;
  X11TestClient client;
  int errorsBefore = 0;
};

int XErrors();
std::string LastXError();
} // namespace editortest
