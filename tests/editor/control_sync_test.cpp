#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "MeterProbe.h"
#include "editor/IBKnobMultiControlKS.h"

// Which controls the editor shows and enables for the parameters that decide it. Every row is
// reached once from the editor and once from a host thread; from a host thread nothing changes
// until the next idle tick.
namespace
{
constexpr int kLeftFace = 29, kLeftOff = 30, kRightFace = 41, kRightOff = 42;
constexpr int kRefKnobs[] = {28, 27, 26, 25, 24}; // by meter type: PEAK, RMS, EBU ML, EBU SL, VU
constexpr int kSatKnobs[] = {56, 57, 58, 59};     // stages, even, odd, fluctuation
constexpr int kCeilingKnob = 18;

enum class Route
{
  Editor,
  HostThread
};

class ControlSync : public ::testing::TestWithParam<Route>
{
protected:
  ControlSync() { s.Host().SetChannels(2, 2); }

  // Sets the parameters as the route does; afterwards the controls match the values.
  void Set(const std::vector<std::pair<int, double>>& values, const std::function<bool()>& unchangedCheck = {})
  {
    if (GetParam() == Route::Editor)
    {
      s.Host().OnUIThread([&] {
        for (auto [idx, plain] : values)
          s.Plugin().SendParameterValueFromUI(idx, s.Plugin().GetParam(idx)->ToNormalized(plain));
      });
      return;
    }
    std::thread host([&] {
      for (auto [idx, plain] : values) s.Host().SetParamPlainFromHost(idx, plain);
    });
    host.join();
    if (unchangedCheck)
    {
      EXPECT_TRUE(unchangedCheck()) << "changed before the tick";
    }
    s.Host().IdleTick();
  }

  std::vector<bool> ShownOf(std::initializer_list<int> ids)
  {
    std::vector<bool> out;
    for (int idx : ids) out.push_back(Shown(s, idx));
    return out;
  }

  EditorSession s;
};

TEST_P(ControlSync, OneReferenceKnobPerMeterType)
{
  const double before = s.Plain(kMeter_refPEAK);
  for (int type : {kMeterVu, kMeterEbuSl, kMeterEbuMl, kMeterRms, kMeterPeak})
  {
    SCOPED_TRACE(type);
    const auto shownBefore = ShownOf({24, 25, 26, 27, 28});
    Set({{kMeter_mode, type}}, [&] { return ShownOf({24, 25, 26, 27, 28}) == shownBefore; });
    for (int t = 0; t < 5; ++t) EXPECT_EQ(Shown(s, kRefKnobs[t]), t == type) << t;
  }
  // Only the shown knob takes the drag.
  s.Drag(196, 212, 30);
  EXPECT_NE(s.Plain(kMeter_refPEAK), before);
  for (int p : {kMeter_refRMS, kMeter_refEBUML, kMeter_refEBUSL, kMeter_refVU})
    EXPECT_EQ(s.Plain(p), s.Plugin().GetParam(p)->GetDefault()) << p;
}

TEST_P(ControlSync, FacesForBypassOutputsAndDisplayMode)
{
  struct Case
  {
    const char* name;
    int bypass;
    bool hostBypass;
    int outputs;
    int forceMono;
    int mode;
    int left, right;
  };
  const Case cases[] = {
    {"stereo Out", 0, false, 2, 0, kMeterDisplayOut, kLeftFace, kRightFace},
    {"one output Out", 0, false, 1, 0, kMeterDisplayOut, kLeftFace, kRightOff},
    {"Force Mono In", 0, false, 2, 1, kMeterDisplayIn, kLeftFace, kRightOff},
    {"one output In/Out", 0, false, 1, 0, kMeterDisplayInOut, kLeftFace, kRightFace},
    {"ByPass on", 1, false, 2, 0, kMeterDisplayOut, kLeftOff, kRightOff},
    {"host bypass", 0, true, 2, 0, kMeterDisplayOut, kLeftOff, kRightOff},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    s.Host().SetChannels(2, c.outputs);
    s.Host().SetBypassed(c.hostBypass);
    // Through another display mode first, so every row changes a parameter that syncs.
    Set({{kMeter_displaymode, (c.mode + 1) % 3}});
    Set({{kProc_forcemono, c.forceMono}, {kMeter_displaymode, c.mode}, {kProc_bypass, c.bypass}});
    if (c.hostBypass) s.Host().IdleTick(); // the editor route sees the host's flag at the tick
    for (int face : {kLeftFace, kLeftOff, kRightFace, kRightOff})
      EXPECT_EQ(Shown(s, face), face == c.left || face == c.right) << face;
  }
}

TEST_P(ControlSync, ClassicDisablesAllButOddHarmonics)
{
  for (int mode : {0, 1, 2, 3, 0})
  {
    SCOPED_TRACE(mode);
    Set({{kSat_mode, mode}});
    for (int k : kSatKnobs) EXPECT_EQ(s.Control(k)->IsDisabled(), mode == 3 && k != 58) << k;
  }
  Set({{kSat_mode, 3}});
  const double stages = s.Plain(kSat_stages);
  s.Drag(72, 389, -40);
  EXPECT_EQ(s.Plain(kSat_stages), stages);
}

TEST_P(ControlSync, KnobTextAndTooltips)
{
  auto* ceiling = s.ControlAs<IBKnobMultiControlKS>(kCeilingKnob);
  ASSERT_NE(ceiling, nullptr);
  Set({{kGUI_hideknobtext, 1}}, [&] { return ceiling->mShowValueOnHover; });
  for (int k : s.Plugin().mKnobControls) EXPECT_FALSE(s.ControlAs<IBKnobMultiControlKS>(k)->mShowValueOnHover) << k;
  Set({{kGUI_hideknobtext, 0}});
  EXPECT_TRUE(ceiling->mShowValueOnHover);

  if (GetParam() == Route::Editor)
  {
    Set({{kGUI_tooltips, 0}});
    EXPECT_FALSE(s.UI().TooltipsEnabled());
    Set({{kGUI_tooltips, 1}});
    EXPECT_TRUE(s.UI().TooltipsEnabled());
    return;
  }
  // The host cannot automate the switch: a state restore on the host's thread carries it.
  for (int value : {0, 1})
  {
    s.Plugin().GetParam(kGUI_tooltips)->Set(value);
    const iplug::IByteChunk state = s.Host().SaveState();
    s.Plugin().GetParam(kGUI_tooltips)->Set(1 - value);
    const bool before = s.UI().TooltipsEnabled();
    std::thread host([&] { s.Host().RestoreState(state); });
    host.join();
    EXPECT_EQ(s.UI().TooltipsEnabled(), before);
    s.Host().IdleTick();
    EXPECT_EQ(s.UI().TooltipsEnabled(), value == 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Routes, ControlSync, ::testing::Values(Route::Editor, Route::HostThread),
                         [](const auto& info) { return info.param == Route::Editor ? "Editor" : "HostThread"; });

TEST(ControlSyncGuard, NothingBeforeTheLayoutOrWithTheEditorClosed)
{
  EditorSession s;
  const int type = s.Plugin().mMeterMode;
  const int other = type == kMeterPeak ? kMeterVu : kMeterPeak;
  s.Plugin().mLayoutDone = false;
  s.Plugin().mMeterMode = other;
  s.Host().OnUIThread([&] { s.Plugin().SyncEditorControls(); });
  EXPECT_TRUE(Shown(s, kRefKnobs[type]));
  EXPECT_FALSE(Shown(s, kRefKnobs[other]));
  s.Plugin().mLayoutDone = true;
  s.Host().CloseEditor();
  s.Plugin().SyncEditorControls();
}
} // namespace
