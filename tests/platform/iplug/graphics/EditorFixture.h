#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/iplug/IPlugAPIBase.h"
#include "platform/iplug/graphics/IGraphics.h"
#include "platform/iplug/testing/HostHarness.h"

namespace edtest
{
using namespace iplug::igraphics;

// Parameters of the fixture plug-in.
enum EFixtureParams
{
  kGain = 0,  // -24..24 dB, step 0.1
  kMode,      // enumeration: "clean", "warm", "crisp", "classic"
  kMix,       // 0..100 %, display texts "dry" at 0 and "wet" at 100
  kNumFixtureParams
};
constexpr int kEditorW = 200;
constexpr int kEditorH = 150;

// Embedded resources made by the tests: "STRIP@2X.PNG" (5 frames of 8 x 8 in solid colours,
// vertical), "BROKEN@2X.PNG" (no PNG), the three fonts, "BROKEN.TTF".
const ResourceTable& TestResources();
// The solid colour of strip frame k (1-based), as 0xAARRGGBB.
uint32_t StripColor(int frame);

// What happened, in order, across the fixture's controls and callbacks.
using Log = std::vector<std::string>;

// A control that logs its role calls as "name.Role" and paints a solid colour; optionally a
// text read-out wider than its rectangle.
class Probe : public IControl
{
public:
  Probe(Log& log, std::string name, const IRECT& r, int paramIdx = kNoParameter, IColor color = COLOR_WHITE);

  void OnInit() override;
  void OnPress(float x, float y, const IMouseMod& mod) override;
  void OnRelease(float x, float y, const IMouseMod& mod) override;
  void OnDragBy(float x, float y, float dX, float dY, const IMouseMod& mod) override;
  void OnDoubleClick(float x, float y, const IMouseMod& mod) override;
  void OnWheel(float x, float y, const IMouseMod& mod, float d) override;
  void OnHover(float x, float y, const IMouseMod& mod) override;
  void OnLeave() override;
  void OnScaleChanged() override;
  void OnBoundsChanged() override;
  void OnMenuPick(IPopupMenu* menu) override;
  void Paint(IGraphics& g) override;
  void AcceptValue(double normalized, int valIdx) override;

  Log& log;
  std::string name;
  IColor color;
  std::string readout; // drawn centred over the control, overflowing it
  bool baseBehaviour = false; // also run the framework's default of each role
  std::vector<float> drags;   // dX, dY pairs
  std::vector<double> accepted;
  IPopupMenu* lastPick = nullptr;
  int picks = 0;
};

// A plug-in with three parameters whose editor is laid out by a test-given function.
class FixturePlugin : public iplug::IPlugAPIBase
{
public:
  FixturePlugin();

  void OnParamChange(int paramIdx, iplug::EParamSource source, int sampleOffset) override;
  void OnEditorOpen() override;
  void OnEditorClose() override;

  // "change <idx> <source>" for every report.
  Log log;
  std::function<void(IGraphics&)> layout;
  float startScale = 1.f;
};

// The fixture plug-in in a host harness with its editor open.
class EditorTest : public ::testing::Test
{
protected:
  void SetUp() override;
  // Lays out with f and opens the editor.
  void Open(std::function<void(IGraphics&)> f);
  IGraphics& G() { return *host->Editor(); }
  FixturePlugin& Plug() { return *plugin; }
  // Attaches a probe; inside a layout function.
  Probe* Add(IGraphics& g, const std::string& name, const IRECT& r, int paramIdx = kNoParameter,
             IColor color = COLOR_WHITE);
  void UI(const std::function<void()>& fn) { host->OnUIThread(fn); }
  // The render folder of a suite, made when missing; empty when OMB_RENDER_DIR is not set.
  static std::string RenderPath(const std::string& suite, const std::string& file);

  Log log;
  FixturePlugin* plugin = nullptr;
  std::unique_ptr<iplug::testing::HostHarness> host;
};
} // namespace edtest
