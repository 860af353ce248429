/*
 * Tests control value handling against the fixture plug-in in a host harness. Each test starts
 * with three probes laid out: gain and mix bound to parameters, and free unbound, whose action
 * function counts calls. The host record, the plug-in log and the accepted values are cleared
 * first, so only the test's own actions show. UI-thread changes are checked against the plug-in's
 * change log and the host's edit records, and further tests cover disabled and hidden drawing,
 * switch stepping and knob drags.
 */
#include <cmath>
#include <thread>

#include "EditorFixture.h"
#include "platform/iplug/IPlugParameter.h"
#include "platform/iplug/graphics/IKnobControl.h"
#include "platform/iplug/graphics/ISwitchControl.h"

namespace edtest
{
namespace
{
class ControlTest : public EditorTest
{
protected:
  void SetUp() override
  {
    EditorTest::SetUp();
    Open([this](IGraphics& g) {
      gain = Add(g, "gain", IRECT(10, 10, 50, 50), kGain);
      mix = Add(g, "mix", IRECT(60, 10, 100, 50), kMix);
      free = Add(g, "free", IRECT(110, 10, 150, 50));
      free->SetActionFunction([this](IControl*) { ++actions; });
    });
    // Cleared after Open so that informs and changes made while the editor opened don't count
    // against any test.
    host->Host().Clear();
    plugin->log.clear();
    gain->accepted.clear(); // the values pushed at opening
    mix->accepted.clear();
  }
  // Sets a value and marks the control dirty with trigger, on the UI thread.
  void Trigger(IControl* c, double v)
  {
    UI([&] {
      c->SetValue(v);
      c->SetDirty(true);
    });
  }
  Probe* gain = nullptr;
  Probe* mix = nullptr;
  Probe* free = nullptr;
  int actions = 0;
};
} // namespace

TEST_F(ControlTest, MarkDirtyClampsAndSendsOneUIChangePerTrigger)
{
  struct Case
  {
    double value;
    double stored;   // control value afterwards
    bool sent;
  };
  // In-range and out-of-range finite values clamp into 0..1 and are sent. Non-finite ones revert
  // to the parameter's current normalized value, 0.5 after the Set below.
  const Case cases[] = {
    {0.75, 0.75, true}, {1.5, 1.0, true}, {-0.5, 0.0, true},
    // Garbage never reaches the host: the control takes the parameter's value back.
    {NAN, 0.5, false}, {HUGE_VAL, 0.5, false}, {-HUGE_VAL, 0.5, false},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.value);
    // 0 dB is the midpoint of -24..24 dB, so the parameter's normalized value is 0.5.
    plugin->GetParam(kGain)->Set(0.0);
    host->Host().Clear();
    plugin->log.clear();
    Trigger(gain, c.value);
    EXPECT_EQ(gain->GetValue(), c.stored);
    if (c.sent)
    {
      // Source 3 is the one UI changes carry, as the action-id check at the end of this test
      // shows.
      EXPECT_EQ(plugin->log, (Log{"change 0 3"}));
      EXPECT_EQ(host->Host().BeginEdits(), 1);
      EXPECT_EQ(host->Host().EndEdits(), 1);
      ASSERT_EQ(host->Host().ParamInforms().size(), 1u);
      EXPECT_EQ(host->Host().ParamInforms()[0].normalized, c.stored);
      EXPECT_EQ(plugin->GetParam(kGain)->GetNormalized(), c.stored);
    }
    else
    {
      EXPECT_TRUE(plugin->log.empty());
      EXPECT_TRUE(host->Host().ParamInforms().empty());
      EXPECT_EQ(plugin->GetParam(kGain)->Value(), 0.0);
    }
  }
  // Without trigger only the clamp; an unbound control runs its action function.
  UI([&] {
    gain->SetValue(2.0);
    gain->SetDirty(false);
  });
  // The clamp to 1.0 still applies without trigger; only the report to the plug-in is skipped.
  EXPECT_EQ(gain->GetValue(), 1.0);
  EXPECT_TRUE(plugin->log.empty());
  Trigger(free, 0.3);
  EXPECT_EQ(actions, 1);
  EXPECT_TRUE(plugin->log.empty());
  // Action ids go to the plug-in as "UI" changes, synchronously.
  UI([&] { free->GetDelegate()->SendActionFromUI(44); });
  EXPECT_EQ(plugin->log, (Log{"change 44 3"}));
}

TEST_F(ControlTest, SetToDefaultAndDoubleClickSendTheDefault)
{
  Trigger(mix, 0.2);
  plugin->log.clear();
  UI([&] { mix->SetValueToDefault(); });
  // Mix is set to 0.2 first, so the jump to its 100 % default is a real change and is reported.
  EXPECT_EQ(mix->GetValue(), 1.0); // Mix defaults to 100 %
  EXPECT_EQ(plugin->log, (Log{"change 2 3"}));
  Trigger(gain, 0.9);
  plugin->log.clear();
  // The framework's default double-click, enabled through baseBehaviour, resets gain from 0.9 to
  // its default of 0.5 normalized.
  gain->baseBehaviour = true;
  host->DoubleClick(20, 20);
  EXPECT_EQ(gain->GetValue(), 0.5);
  EXPECT_EQ(plugin->log, (Log{"change 0 3"}));
}

TEST_F(ControlTest, ValuesFromTheDelegateGoThroughAcceptValueAndNeverReportBack)
{
  UI([&] { plugin->SendParameterValueFromDelegate(kGain, 12.0, false); });
  // 12 dB on the -24..24 dB range is (12 + 24) / 48 = 0.75.
  EXPECT_EQ(gain->accepted, (std::vector<double>{0.75}));
  EXPECT_EQ(gain->GetValue(), 0.75);
  EXPECT_TRUE(plugin->log.empty()); // no "UI" change
  EXPECT_TRUE(mix->accepted.empty());

  // From another thread the value waits for the idle tick; the latest per parameter wins.
  gain->accepted.clear();
  std::thread([&] {
    plugin->SendParameterValueFromDelegate(kGain, -24.0, false);
    plugin->SendParameterValueFromDelegate(kGain, 6.0, false);
    plugin->SendParameterValueFromDelegate(kMix, 0.0, true);
  }).join();
  EXPECT_TRUE(gain->accepted.empty());
  host->IdleTick();
  // Only the last gain value arrives: 6 dB gives (6 + 24) / 48 = 0.625, and the earlier -24 dB is
  // dropped.
  EXPECT_EQ(gain->accepted, (std::vector<double>{0.625}));
  EXPECT_EQ(mix->accepted, (std::vector<double>{0.0}));
  host->IdleTick();
  // The queue was drained by the first tick, so a second tick delivers nothing new.
  EXPECT_EQ(gain->accepted.size(), 1u);
}

TEST_F(ControlTest, DisabledControlsDrawAtAQuarterAndHiddenOnesNotAtAll)
{
  UI([&] { G().DisableControl(kGain, true); });
  EXPECT_TRUE(gain->IsDisabled());
  EXPECT_EQ(gain->GetBlend().mWeight, 0.25f);
  host->DrawFrame();
  // White blended at weight 0.25 over black gives 255 x 0.25 ≈ 0x40 in each channel.
  EXPECT_EQ(host->ReadPixel(20, 20), 0xFF404040u); // white at 0.25 over black
  UI([&] {
    G().DisableControl(kGain, false);
    G().HideControl(kMix, true);
  });
  host->DrawFrame();
  EXPECT_EQ(host->ReadPixel(20, 20), 0xFFFFFFFFu);
  // Mix is hidden, so only the black background shows at its position.
  EXPECT_EQ(host->ReadPixel(70, 20), 0xFF000000u);
}

TEST_F(ControlTest, SwitchStepsThroughItsStatesAndADoubleClickIsTwoPresses)
{
  ISwitchControlBase* two = nullptr;
  ISwitchControlBase* three = nullptr;
  UI([&] {
    two = new ISwitchControlBase(IRECT(10, 60, 50, 100), kMode, nullptr, 2);
    three = new ISwitchControlBase(IRECT(60, 60, 100, 100), kNoParameter, nullptr, 3);
    G().AttachControl(two);
    G().AttachControl(three);
  });
  host->Click(20, 70);
  EXPECT_EQ(two->GetValue(), 1.0);
  // Advancing time between clicks keeps separate clicks from merging into a double-click.
  host->AdvanceTime(1.0);
  host->DoubleClick(20, 70);
  EXPECT_EQ(two->GetValue(), 1.0); // toggled twice
  host->AdvanceTime(1.0);
  std::vector<double> seen;
  for (int i = 0; i < 4; ++i)
  {
    host->Click(70, 70);
    host->AdvanceTime(1.0);
    seen.push_back(three->GetValue());
  }
  // The three-state switch starts at 0 and steps by 0.5, wrapping after 1.0 back to 0.
  EXPECT_EQ(seen, (std::vector<double>{0.5, 1.0, 0.0, 0.5}));
}

// With a 42-pixel-high knob and gearing 4, the full range is 168 pixels of vertical travel.
TEST_F(ControlTest, AKnobDragHidesAndLocksTheCursorAndGearingHeightsCoverTheRange)
{
  IKnobControlBase* knob = nullptr;
  UI([&] {
    knob = new IKnobControlBase(IRECT(10, 60, 52, 102), kGain); // 42 pixels high, gearing 4
    G().AttachControl(knob);
    knob->SetValue(0.0);
  });
  host->Press(30, 80);
  host->Move(30, 80 - 84); // half of 4 x 42 pixels upwards
  EXPECT_DOUBLE_EQ(knob->GetValue(), 0.5);
  host->Move(30, -500); // far beyond the top, then back down: follows at once
  host->Move(30, -500 + 42);
  // At the top the value stops at 1.0, and moving 42 pixels back down takes off 42 / 168 = 0.25 at
  // once, with no dead travel.
  EXPECT_DOUBLE_EQ(knob->GetValue(), 0.75);
  host->Release(30, -458);
  const auto& hides = host->Window()->CursorHides();
  // The first record is the hide-and-lock made on press; the second shows the cursor again on
  // release.
  ASSERT_EQ(hides.size(), 2u);
  EXPECT_TRUE(hides[0].hide && hides[0].lock);
  EXPECT_FALSE(hides[1].hide);
  EXPECT_EQ(plugin->GetParam(kGain)->GetNormalized(), 0.75);
}
} // namespace edtest

