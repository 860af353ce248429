/*
 * Checks how the plugin opens, reopens, refuses and closes its editor, and how parameter pushes
 * reach controls depending on the calling thread. Each test gets a fresh plugin and host from
 * EditorTest. The layout here adds one logging probe bound to the gain parameter. The plugin's own
 * log records the make, layout and open/close callbacks in order.
 */
#include <thread>

#include "EditorFixture.h"
#include "platform/iplug/IPlugParameter.h"

namespace edtest
{
namespace
{
class DelegateTest : public EditorTest
{
protected:
  void SetUp() override
  {
    EditorTest::SetUp();
    // Runs for each new, empty graphics object, so gain points at the probe of the current editor
    // after every open.
    plugin->layout = [this](IGraphics& g) {
      gain = Add(g, "gain", IRECT(10, 10, 50, 50), kGain);
      g.SetScaleConstraints(0.5f, 3.f);
    };
  }
  Probe* gain = nullptr;
};
} // namespace

TEST_F(DelegateTest, OpenAndCloseRunInOrder)
{
  ASSERT_TRUE(host->OpenEditor());
  EXPECT_EQ(plugin->log, (Log{"make", "layout", "OnEditorOpen"}));
  EXPECT_TRUE(plugin->IsEditorReady());
  // Gain spans -24 to 24 dB with default 0, so its normalized value is (0 + 24) / 48 = 0.5.
  EXPECT_EQ(gain->accepted, (std::vector<double>{0.5})); // every value pushed at opening
  plugin->log.clear();
  host->CloseEditor();
  EXPECT_EQ(plugin->log, (Log{"OnEditorClose"}));
  EXPECT_FALSE(plugin->IsEditorReady());
  EXPECT_EQ(plugin->GetUI(), nullptr);
}

TEST_F(DelegateTest, ASecondOpenClosesTheFirstAndKeepsItsSizeAndScale)
{
  ASSERT_TRUE(host->OpenEditor());
  // The resize runs on the UI thread. The next open must keep scale 1.75 rather than return to the
  // start scale.
  UI([&] { G().Resize(kEditorW, kEditorH, 1.75f); });
  plugin->log.clear();
  ASSERT_TRUE(host->OpenEditor());
  EXPECT_EQ(plugin->log, (Log{"OnEditorClose", "make", "layout", "OnEditorOpen"}));
  EXPECT_EQ(G().GetDrawScale(), 1.75f);
  EXPECT_EQ(G().NControls(), 1);
  EXPECT_EQ(host->Window()->Width(), IGraphics::WindowPixels(kEditorW, 1.75f));
  // Also after a close.
  host->CloseEditor();
  ASSERT_TRUE(host->OpenEditor());
  EXPECT_EQ(G().GetDrawScale(), 1.75f);
}

TEST_F(DelegateTest, RefusesWithoutUIGraphicsOrWindow)
{
  plugin->SetHasUI(false);
  EXPECT_FALSE(host->OpenEditor());
  EXPECT_TRUE(plugin->log.empty());
  plugin->SetHasUI(true);
  // Kept so the working factory can be put back for the host-window case below.
  auto make = plugin->mMakeGraphicsFunc;
  plugin->mMakeGraphicsFunc = [] { return nullptr; };
  EXPECT_FALSE(host->OpenEditor());
  EXPECT_FALSE(plugin->IsEditorReady());
  // A host window without a window layer in the build: nothing opens, nothing is kept.
  plugin->mMakeGraphicsFunc = make;
  int parent = 0;
  EXPECT_EQ(plugin->OpenWindow(&parent), nullptr);
  EXPECT_FALSE(plugin->IsEditorReady());
  EXPECT_EQ(plugin->GetUI(), nullptr);
}

TEST_F(DelegateTest, ARestoreOffTheUIThreadReachesTheControlsAtTheNextTick)
{
  ASSERT_TRUE(host->OpenEditor());
  plugin->GetParam(kGain)->Set(-12.0);
  // Preset 0 holds -12 dB, normalized (-12 + 24) / 48 = 0.25. The state saved next holds 6 dB.
  ASSERT_TRUE(plugin->SetPreset(0, host->SaveState(), "minus twelve"));
  plugin->GetParam(kGain)->Set(6.0);
  const iplug::IByteChunk six = host->SaveState();
  gain->accepted.clear();
  std::thread([&] {
    plugin->RestorePreset(0);
    host->RestoreState(six);
    plugin->PushAllParamsToUI(); // as a format layer does after a state restore
  }).join();
  EXPECT_TRUE(gain->accepted.empty()); // controls untouched off the UI thread
  host->IdleTick();
  // Both restores ran, yet the tick delivers a single value, the latest: (6 + 24) / 48 = 0.625.
  EXPECT_EQ(gain->accepted, (std::vector<double>{0.625}));
  // On the UI thread the push is immediate.
  gain->accepted.clear();
  UI([&] { plugin->PushAllParamsToUI(); });
  EXPECT_EQ(gain->accepted, (std::vector<double>{0.625}));
}

TEST_F(DelegateTest, TheEditorLockMakesItsHolderTheUIThread)
{
  ASSERT_TRUE(host->OpenEditor());
  EXPECT_FALSE(plugin->IsUIThread());
  bool inside = false;
  UI([&] { inside = plugin->IsUIThread(); });
  EXPECT_TRUE(inside);
  bool other = true;
  // A thread started from inside the locked section is not the UI thread, so only the holder
  // itself counts.
  UI([&] { std::thread([&] { other = plugin->IsUIThread(); }).join(); });
  EXPECT_FALSE(other);
}
} // namespace edtest
