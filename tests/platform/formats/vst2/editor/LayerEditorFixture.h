#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/formats/vst2/IPlugVST2.h"
#include "platform/iplug/graphics/x11/testing/X11TestClient.h"
#include "platform/iplug/graphics/x11/testing/XvfbServer.h"

namespace layereditor
{
using iplug::igraphics::x11::testing::X11TestClient;

// What one plug-in told its host.
struct HostRecord
{
  std::mutex mutex;
  std::vector<int32_t> opcodes;
  std::vector<std::pair<int, float>> automations;
  std::vector<std::pair<int, int>> sizeWindows;
  bool canSizeWindow = true;
  // Runs once, at the next automate, on the calling thread, outside the record's lock.
  std::function<void()> onAutomate;
};

// A VST 2 plug-in of the layer with a small editor: a background, a switch bound to parameter
// 1 (a press toggles it), a field bound to parameter 0 (a right press opens its text entry),
// and the corner resizer. Driven through its effect record, as a host drives it.
class TestPlug : public iplug::IPlugVST2
{
public:
  explicit TestPlug(HostRecord& record, float openScale = 1.f);
  double GetEditorOpenScale() const override { return mOpenScale; }
  ~TestPlug() override { ++destroyed; }
  void OnEditorClose() override { ++editorCloses; }
  intptr_t Dispatch(int32_t op, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr, float opt = 0.f)
  {
    return GetAEffect()->dispatcher(GetAEffect(), op, index, value, ptr, opt);
  }
  static std::atomic<int> editorCloses;
  static std::atomic<int> destroyed;

  static constexpr float kSwitchX = 70.f, kSwitchY = 50.f;   // editor pixels
  static constexpr float kFieldX = 250.f, kFieldY = 40.f;

private:
  float mOpenScale;
};

// The host side: parent windows on an Xvfb server of the test program, editor-idle, input.
class LayerEditorTest : public ::testing::Test
{
public:
  struct Editor;

protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;
  void TearDown() override;

public:
  struct Editor
  {
    std::unique_ptr<HostRecord> record;
    TestPlug* plug = nullptr;   // closed through the dispatcher
    unsigned long parent = 0;
    int width = 0, height = 0;
    int x = 0, y = 0;   // the parent on the screen
  };

protected:
  // A plug-in opened by the host, its editor opened in a new parent of get rect's size at (x, y).
  // Closed at the end of the test at the latest.
  Editor& OpenEditor(float openScale = 1.f, bool canSizeWindow = true, int x = 0, int y = 0);
  void CloseEditor(Editor& e);
  // editor-idle every 20 ms for ms (or waits only, letting the layer's timer stand in).
  void Idle(Editor& e, int ms, bool sendIdle = true);
  unsigned long EditorWindow(const Editor& e);
  void ClickAt(Editor& e, float editorX, float editorY, int button = 1);

  static std::unique_ptr<iplug::igraphics::x11::testing::XvfbServer> server;
  X11TestClient client;
  int errorsBefore = 0;
  std::vector<std::unique_ptr<Editor>> open;
};

void* AsParent(unsigned long window);
} // namespace layereditor
