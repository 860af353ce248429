/*
 * Stress-tests opening, ticking, drawing and closing the editor on one thread while two other
 * threads keep restoring a preset and a saved state. It then checks that the controls settle on
 * the parameters' values. The small plugin has two 0-to-1 parameters, each drawn as a swatch whose
 * colour follows its value.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/iplug/IPlugAPIBase.h"
#include "platform/iplug/IPlugParameter.h"
#include "platform/iplug/graphics/IGraphics.h"
#include "platform/iplug/testing/HostHarness.h"

namespace
{
using namespace iplug::igraphics;

class Swatch : public IControl
{
public:
  using IControl::IControl;
  // The green channel scales with the value, e.g. 0.5 gives 127 after truncation of 127.5.
  void Paint(IGraphics& g) override { g.FillRect(IColor(255, 0, static_cast<int>(GetValue() * 255), 0), GetRECT()); }
};

iplug::Config TwoParams()
{
  iplug::Config c;
  c.nParams = 2;
  c.nPresets = 1;
  c.plugHasUI = true;
  return c;
}

class QuietPlugin : public iplug::IPlugAPIBase
{
public:
  QuietPlugin() : IPlugAPIBase(TwoParams(), iplug::kAPIVST2)
  {
    for (int i = 0; i < 2; ++i)
    {
      mParams.push_back(std::make_unique<iplug::IParam>());
      mParams.back()->InitDouble("p", 0.0, 0.0, 1.0, 0.001);
    }
    mMakeGraphicsFunc = [this] { return new IGraphics(*this, 100, 80, 60, 1.f); };
    mLayoutFunc = [](IGraphics* g) {
      // The guard keeps a repeated layout on the same graphics object from attaching a second pair
      // of swatches.
      if (g->NControls() > 0) return;
      g->AttachControl(new Swatch(IRECT(0, 0, 50, 80), 0));
      g->AttachControl(new Swatch(IRECT(50, 0, 100, 80), 1));
    };
  }
};
} // namespace

// Host threads restore states and presets while the UI thread opens, ticks, draws and closes
// the editor: controls are touched only on the UI thread, so nothing races and nothing crashes.
TEST(EditorThreads, RestoresOnHostThreadsWhileTheEditorComesAndGoes)
{
  auto* plugin = new QuietPlugin;
  iplug::testing::HostHarness host{std::unique_ptr<iplug::IPlugAPIBase>(plugin)};
  plugin->GetParam(0)->Set(0.25);
  plugin->GetParam(1)->Set(0.75);
  // Preset 0 holds 0.25 and 0.75. The state saved below differs only in parameter 0, at 0.5.
  ASSERT_TRUE(plugin->SetPreset(0, host.SaveState(), "preset"));
  plugin->GetParam(0)->Set(0.5);
  const iplug::IByteChunk state = host.SaveState();

  std::atomic<bool> stop{false};
  // presets chooses the thread's job: true restores preset 0 in a loop, false restores the saved
  // state and then pushes all values to the UI.
  auto restorer = [&](bool presets) {
    while (!stop)
    {
      if (presets)
        plugin->RestorePreset(0);
      else
      {
        host.RestoreState(state);
        plugin->PushAllParamsToUI();
      }
    }
  };
  std::thread a(restorer, true), b(restorer, false);
  for (int round = 0; round < 40; ++round)
  {
    ASSERT_TRUE(host.OpenEditor());
    for (int tick = 0; tick < 3; ++tick)
    {
      host.IdleTick();
      host.DrawFrame();
    }
    host.CloseEditor();
  }
  stop = true;
  a.join();
  b.join();

  // Settled: the next tick gives the controls the parameters' values.
  plugin->GetParam(0)->Set(0.5);
  plugin->GetParam(1)->Set(0.75);
  ASSERT_TRUE(host.OpenEditor());
  host.IdleTick();
  host.OnUIThread([&] {
    EXPECT_DOUBLE_EQ(host.Editor()->GetControl(0)->GetValue(), 0.5);
    EXPECT_DOUBLE_EQ(host.Editor()->GetControl(1)->GetValue(), 0.75);
  });
}
