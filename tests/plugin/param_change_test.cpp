/*
 * Exercises OnParamChange inside an in-process host harness. It covers which sources are ignored,
 * how each host parameter reaches its mirror member, and how oversampling changes latency and by
 * which road that latency reaches the host. It also covers GUI actions whose effect waits for the
 * idle tick. The fixture resets the host at 48000 Hz with 256-sample blocks and then clears the
 * meter refresh flag, so every test starts with nothing pending. Most checks go through Report,
 * which sets the plain value before reporting it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "PluginFixture.h"
#include "engine/Oversampler.h"
#include "tests/support/TempFolder.h"

#include <filesystem>

using iplug::EParamSource;

namespace
{
// Runs f on another thread, as a host's automation thread would.
template <class F>
void OnHostThread(F&& f)
{
  // The thread is joined at once, so f has finished before the caller goes on; only the calling
  // thread differs.
  std::thread(std::forward<F>(f)).join();
}
} // namespace

class ParamChangeTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // Clearing after Reset means no flag raised during setup can leak into a test's first IsRaised
    // check.
    host->Reset(48000, 256);
    plugin.mMeterRefresh.Clear();
  }

  // Sets a parameter's plain value and reports it with a source, as the framework does.
  void Report(int idx, double plain, EParamSource source)
  {
    // The value is set first so that OnParamChange reads the new value and not the old one.
    plugin.GetParam(idx)->Set(plain);
    plugin.OnParamChange(idx, source, -1);
  }

  // host is declared before plugin because members initialise in declaration order and plugin
  // binds to the plug-in held inside host.
  std::unique_ptr<iplug::testing::HostHarness> host = MakeHostedPlugin();
  Ombrelnogpu& plugin = PluginOf(*host);
};

TEST_F(ParamChangeTest, SourceFilter)
{
  // Host automation of the three parameters that cannot be automated changes nothing, skips the tail.
  for (int idx : {kGUI_scale, kGUI_tooltips, kGUI_updatecheck})
  {
    SCOPED_TRACE(idx);
    const double before = MirrorOf(plugin, idx);
    const iplug::IParam* p = plugin.GetParam(idx);
    // Picks a value that must differ from the mirror: the maximum when the mirror sits at the
    // minimum, else the minimum. An unchanged mirror then proves the host change was dropped.
    Report(idx, p->GetMin() == before ? p->GetMax() : p->GetMin(), iplug::kHost);
    EXPECT_EQ(MirrorOf(plugin, idx), before);
    EXPECT_FALSE(plugin.mMeterRefresh.IsRaised());
    // The same value from a preset is applied.
    plugin.OnParamChange(idx, iplug::kPresetRecall, -1);
    EXPECT_EQ(MirrorOf(plugin, idx), p->Value());
    // Take both checks and lowers the flag, which the IsRaised check on the next loop turn depends
    // on.
    EXPECT_TRUE(plugin.mMeterRefresh.Take());
  }
  // A GUI scale recall in the first loop may leave a resize pending; clearing it lets the second
  // loop show that ignored sources raise nothing.
  plugin.mResizePending.Clear();
  // Sources above "UI" are ignored for every id.
  for (EParamSource source : {iplug::kDelegate, iplug::kRecompile, iplug::kUnknown})
    for (int idx = -1; idx <= kGUI_fixedscale + 1; ++idx)
    {
      // Ids outside 0..kNumParams-1 have no host parameter to move. This includes -1, the GUI-only
      // fixed-scale id and the one after it. They are still reported, to show they are ignored
      // without effect.
      if (idx >= 0 && idx < kNumParams)
      {
        const iplug::IParam* p = plugin.GetParam(idx);
        // Moves the parameter away from its mirror, so the EXPECT_NE below shows the mirror was
        // not updated.
        plugin.GetParam(idx)->Set(MirrorOf(plugin, idx) == p->GetMax() ? p->GetMin() : p->GetMax());
      }
      plugin.OnParamChange(idx, source, -1);
      if (idx >= 0 && idx < kNumParams)
      {
        EXPECT_NE(MirrorOf(plugin, idx), plugin.GetParam(idx)->Value()) << idx;
      }
      EXPECT_FALSE(plugin.mMeterRefresh.IsRaised()) << idx;
      EXPECT_FALSE(plugin.mResizePending.IsRaised()) << idx;
    }
}

TEST_F(ParamChangeTest, EveryParameterReachesItsMirror)
{
  struct Case
  {
    int idx;
    double value;
  };
  // The 30 rows name 30 distinct host parameters. kProc_linktrim comes after both trims, so
  // reporting Input Trim cannot yet move Output Trim through the link.
  const Case cases[] = {
    {kProc_bypass, 1},        {kClipoffon, 1},         {kClipCeiling, -6.0},     {kMeter_displaymode, 2},
    {kMeter_mode, 0},         {kMeter_refVU, -10},     {kMeter_refEBUSL, -20},   {kMeter_refEBUML, -19},
    {kMeter_refRMS, -12},     {kMeter_refPEAK, -3},    {kMon_mode, 4},           {kMon_inplace, 1},
    {kSat_offon, 1},          {kSat_ProcMode, 3},      {kSat_mode, 2},           {kSat_stages, 4},
    {kSat_driveeven, 30},     {kSat_driveodd, 70},     {kSat_fluctuation, 12},   {kGUI_hideknobtext, 1},
    {kProc_inputtrim, 3.5},   {kProc_outputtrim, -2},  {kProc_forcemono, 1},     {kProc_linktrim, 1},
    {kProc_clipposition, 1},  {kProc_mix, 40},         {kGUI_tooltips, 0},       {kGUI_updatecheck, 0},
    {kGUI_scale, 2.0},        {kProc_oversampling, 1},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(plugin.GetParam(c.idx)->GetName());
    Report(c.idx, c.value, iplug::kUI);
    EXPECT_EQ(MirrorOf(plugin, c.idx), c.value);
    EXPECT_TRUE(plugin.mMeterRefresh.Take());
  }
}

TEST_F(ParamChangeTest, OversamplingSwitchReconfiguresUnderTheLock)
{
  // Under this host name the latency is pushed from inside the parameter change itself, so the
  // push is visible right after Report with no block or tick.
  host->Identify("Fruity Wrapper");
  // Drops any latency pushes recorded during identification and setup.
  host->Host().Clear();
  // Let a meter hold something so the reset is visible.
  std::vector<double> loud(256, 0.9), out(256);
  // A block at 0.9 fills the meter envelopes, so the zero checks below show that the switch reset
  // them.
  host->Process(loud, loud, out, out, 256);

  // Value 1 is "2x" in the OS Off/2x/4x list, hence factor 2.
  Report(kProc_oversampling, 1, iplug::kHost);
  EXPECT_EQ(plugin.mOversampler.mFactor, 2);
  // Both the processing latency and the PDC latency take the oversampler's latency, which must be
  // positive at 2x.
  const int latency = plugin.GetOversamplingLatency();
  EXPECT_GT(latency, 0);
  EXPECT_EQ(plugin.mProcessingLatency, latency);
  EXPECT_EQ(plugin.mPDCLatency, latency);
  for (const auto& meter : plugin.mMeters) EXPECT_EQ(meter.mEnvelope.mMax, 0.0);
  // FL Studio hears of it inside the change.
  EXPECT_EQ(host->Host().LatencyPushes(), std::vector<int>{latency});
  EXPECT_EQ(plugin.GetLatency(), latency);

  // The same value again runs only the tail: nothing is re-set and nothing pushed.
  host->Process(loud, loud, out, out, 256);
  Report(kProc_oversampling, 1, iplug::kHost);
  // Still the single push from the first switch.
  EXPECT_EQ(host->Host().LatencyPushes().size(), 1u);
}

TEST_F(ParamChangeTest, LatencyRoads)
{
  // Each event is one road by which a latency change may reach the host: the change itself, a
  // processor reset, an audio block or an idle tick.
  enum Event { kParamChange, kReset, kBlock, kIdle };
  struct Case
  {
    const char* host; // nullptr: never identified
    Event event;
    bool editorOpen;
    int pushes;
  };
  // In the shown rows, a reset pushes for each identified host tried. The other roads depend on
  // the host name and on whether the editor is open. An unidentified host receives nothing on any
  // road.
  const Case cases[] = {
    {"ProTools", kParamChange, false, 0}, {"ProTools", kIdle, true, 0},    {"ProTools", kBlock, false, 1},
    {"ProTools", kReset, false, 1},       {"REAPER", kParamChange, false, 0}, {"REAPER", kIdle, false, 1},
    {"REAPER", kIdle, true, 1},           {"REAPER", kBlock, false, 0},   {"REAPER", kReset, false, 1},
    {"Fruity Wrapper", kParamChange, false, 1}, {"Ableton Live 11", kParamChange, false, 1},
    {"Some Other Host", kIdle, false, 1}, {"Some Other Host", kParamChange, false, 0},
    {nullptr, kIdle, false, 0},           {nullptr, kReset, false, 0},    {nullptr, kParamChange, false, 0},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(std::string(c.host ? c.host : "(unidentified)") + " event " + std::to_string(c.event));
    // A fresh hosted plug-in per case, so identification and pushes from earlier cases do not
    // carry over.
    auto h = MakeHostedPlugin();
    Ombrelnogpu& p = PluginOf(*h);
    if (c.host) h->Identify(c.host);
    if (c.editorOpen) OpenFakeEditor(p);
    h->Reset(48000, 128);
    // Identification and the first Reset may already push; clearing makes the count cover only the
    // event.
    h->Host().Clear();
    // Sets 2x without reporting it, so only the event's own road delivers the change.
    p.GetParam(kProc_oversampling)->Set(1);
    if (c.event == kReset)
    {
      // The reset road pushes when the rate changes and the latency differs.
      p.mOSMode = 1;
      p.mOversampler.SetFactor(2);
      h->Reset(44100, 128);
    }
    else
    {
      // The change is reported for all non-reset cases; the block and idle cases then add one
      // delivery attempt on their road.
      p.OnParamChange(kProc_oversampling, iplug::kUI, -1);
      std::vector<double> in(128, 0.0), out(128);
      if (c.event == kBlock) h->Process(in, in, out, out, 128);
      if (c.event == kIdle) h->IdleTick();
    }
    EXPECT_EQ(static_cast<int>(h->Host().LatencyPushes().size()), c.pushes);
    // Once every road has delivered, the same latency again pushes nothing on any road.
    std::vector<double> in(128, 0.0), out(128);
    // One tick and one block let every road deliver whatever is still pending, giving a settled
    // count.
    h->IdleTick();
    h->Process(in, in, out, out, 128);
    const size_t settled = h->Host().LatencyPushes().size();
    // Reporting the unchanged 2x value again, then ticking and processing, must add no push.
    p.OnParamChange(kProc_oversampling, iplug::kUI, -1);
    h->IdleTick();
    h->Process(in, in, out, out, 128);
    EXPECT_EQ(h->Host().LatencyPushes().size(), settled);
  }
}

TEST_F(ParamChangeTest, UnidentifiedHostGetsTheLatencyAtTheFirstTickAfterIdentification)
{
  // Value 2 is "4x". Before identification the tick must not push; after identification the next
  // tick delivers the current latency.
  Report(kProc_oversampling, 2, iplug::kHost);
  host->IdleTick();
  EXPECT_TRUE(host->Host().LatencyPushes().empty());
  host->Identify("REAPER");
  host->IdleTick();
  EXPECT_EQ(host->Host().LatencyPushes(), std::vector<int>{plugin.GetOversamplingLatency()});
}

TEST_F(ParamChangeTest, LinkedTrims)
{
  plugin.GetParam(kProc_linktrim)->Set(1);
  // Linking is switched on through a report so the plug-in's link state matches the parameter
  // before the editor opens.
  plugin.OnParamChange(kProc_linktrim, iplug::kUI, -1);
  FakeGraphics& ui = OpenFakeEditor(plugin);

  // From a knob: Output Trim follows, the host is told, the knob moves.
  host->Host().Clear();
  // A +6 dB knob change on the UI thread sets Output Trim to its negation, -6 dB. Exactly one host
  // message is sent, for Output Trim, and its control is moved.
  host->OnUIThread([&] { Report(kProc_inputtrim, 6.0, iplug::kUI); });
  EXPECT_EQ(plugin.GetParam(kProc_outputtrim)->Value(), -6.0);
  EXPECT_EQ(plugin.mOutputTrim, -6.0);
  ASSERT_EQ(host->Host().ParamInforms().size(), 1u);
  EXPECT_EQ(host->Host().ParamInforms()[0].idx, kProc_outputtrim);
  ASSERT_FALSE(ui.controlValues.empty());
  EXPECT_EQ(ui.controlValues.back().paramIdx, kProc_outputtrim);
  EXPECT_EQ(ui.controlValues.back().value, -6.0);

  // Already -6: no message, but the mirror is refreshed.
  host->Host().Clear();
  plugin.mOutputTrim = 0.0;
  Report(kProc_inputtrim, 5.0, iplug::kUI);
  Report(kProc_outputtrim, -6.0, iplug::kHost); // restore the linked value by hand
  host->Host().Clear();
  // Output Trim already holds -7, the negation of the coming Input Trim of 7, so no host message
  // is due. The mirror, still at -6 from the host report above, must still be refreshed to -7.
  plugin.GetParam(kProc_outputtrim)->Set(-7.0);
  Report(kProc_inputtrim, 7.0, iplug::kUI);
  EXPECT_TRUE(host->Host().ParamInforms().empty());
  EXPECT_EQ(plugin.mOutputTrim, -7.0);

  // From host automation: Output Trim is left alone.
  Report(kProc_inputtrim, 2.0, iplug::kHost);
  EXPECT_EQ(plugin.GetParam(kProc_outputtrim)->Value(), -7.0);
}

TEST_F(ParamChangeTest, AutoSwitchOnFollowsTheMouse)
{
  struct Case
  {
    int edited;
    int switchIdx;
    int mouseOverParam; // -1: elsewhere
    EParamSource source;
    bool switchedOn;
  };
  // In these cases a switch turns on only when the edited parameter is the one under the mouse and
  // the source is the UI. A host change, the mouse elsewhere, or the mouse over another control
  // leaves it off.
  const Case cases[] = {
    {kClipCeiling, kClipoffon, kClipCeiling, iplug::kUI, true},
    {kClipCeiling, kClipoffon, -1, iplug::kUI, false},
    {kClipCeiling, kClipoffon, -1, iplug::kHost, false},
    {kSat_driveodd, kSat_offon, kSat_driveodd, iplug::kUI, true},
    {kSat_mode, kSat_offon, kSat_mode, iplug::kUI, true},
    {kSat_stages, kSat_offon, kProc_mix, iplug::kUI, false},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(plugin.GetParam(c.edited)->GetName());
    // A fresh instance per case, so a switch turned on by an earlier case starts off again.
    auto h = MakeHostedPlugin();
    Ombrelnogpu& p = PluginOf(*h);
    FakeGraphics& ui = OpenFakeEditor(p);
    ui.SetMouseOverIdx(c.mouseOverParam); // control i is bound to parameter i
    const iplug::IParam* edited = p.GetParam(c.edited);
    // Moves the edited parameter off its default so the report is a real change.
    p.GetParam(c.edited)->Set(edited->GetDefault() == edited->GetMax() ? edited->GetMin() : edited->GetMax());
    h->OnUIThread([&] { p.OnParamChange(c.edited, c.source, -1); });
    EXPECT_EQ(p.GetParam(c.switchIdx)->Int(), c.switchedOn ? 1 : 0);
    EXPECT_EQ(MirrorOf(p, c.switchIdx), c.switchedOn ? 1 : 0);
  }
}

TEST_F(ParamChangeTest, GUIScaleActions)
{
  FakeGraphics& ui = OpenFakeEditor(plugin);
  // FixedGUIScaleToScale maps choices from 0.5 in steps of 0.25, so choice 4 gives 0.5 + 4 × 0.25
  // = 1.5.
  plugin.mGUIOnlyParams[0]->Set(4); // "150%"
  plugin.OnParamChange(kGUI_fixedscale, iplug::kUI, -1);
  EXPECT_EQ(plugin.mGUIScale, 1.5);
  EXPECT_EQ(plugin.GetParam(kGUI_scale)->Value(), 1.5);
  // The resize itself is left for the idle tick; only the flag is raised here.
  EXPECT_TRUE(plugin.mResizePending.IsRaised());
  // Unchanged scale: no host message, still a resize.
  host->IdleTick();
  ASSERT_EQ(ui.resizes.size(), 1u);
  EXPECT_EQ(ui.resizes[0].scale, 1.5f);
  host->Host().Clear();
  plugin.OnParamChange(kGUI_fixedscale, iplug::kUI, -1);
  EXPECT_TRUE(host->Host().ParamInforms().empty());
  EXPECT_TRUE(plugin.mResizePending.IsRaised());
  // A popup menu in use holds the resize back.
  host->OnUIThread([&] { ui.OpenMenu(); });
  host->IdleTick();
  EXPECT_EQ(ui.resizes.size(), 1u);
  host->OnUIThread([&] { ui.DismissMenu(); });
  host->IdleTick();
  // The held resize is applied on the first tick after the menu closes, bringing the count to two.
  EXPECT_EQ(ui.resizes.size(), 2u);

  // The minimum action sets the parameter's lower bound of 0.5; the reset action sets its default
  // of 1.0.
  plugin.OnParamChange(kAct_guiscalemin, iplug::kUI, -1);
  EXPECT_EQ(plugin.GetParam(kGUI_scale)->Value(), 0.5);
  plugin.OnParamChange(kAct_guiscalereset, iplug::kUI, -1);
  EXPECT_EQ(plugin.GetParam(kGUI_scale)->Value(), 1.0);
  host->OnUIThread([&] {
    // The editor is resized to its base size at 2.25 before the action reads the scale back, both
    // on the UI thread and in that order.
    ui.Resize(config::kEditorWidth, config::kEditorHeight, 2.25f);
    plugin.OnParamChange(kAct_guiscalefromeditor, iplug::kUI, -1);
  });
  EXPECT_EQ(plugin.mGUIScale, 2.25);
  EXPECT_EQ(plugin.GetParam(kGUI_scale)->Value(), 2.25);
}

TEST_F(ParamChangeTest, EditorWorkFromAHostThreadWaitsForTheIdleTick)
{
  FakeGraphics& ui = OpenFakeEditor(plugin);
  // The mirror takes the value at once on the host thread; the editor's tooltip setting waits for
  // the idle tick.
  OnHostThread([&] { Report(kGUI_tooltips, 0, iplug::kPresetRecall); });
  EXPECT_EQ(plugin.mTooltips, 0);
  EXPECT_EQ(ui.tooltips, -1); // untouched off the UI thread
  host->IdleTick();
  EXPECT_EQ(ui.tooltips, 0);
  // About requests: only with the editor open, merged until served.
  host->OnUIThread([&] {
    // Two requests before a tick merge into one raised flag, which the tick lowers when it serves
    // it.
    plugin.OnParamChange(kAct_about, iplug::kUI, -1);
    plugin.OnParamChange(kAct_about, iplug::kUI, -1);
  });
  EXPECT_TRUE(plugin.mAboutRequested.IsRaised());
  host->IdleTick();
  EXPECT_FALSE(plugin.mAboutRequested.IsRaised());
  // With the editor closed, an about request is not recorded at all.
  plugin.CloseWindow();
  host->OnUIThread([&] { plugin.OnParamChange(kAct_about, iplug::kUI, -1); });
  EXPECT_FALSE(plugin.mAboutRequested.IsRaised());
}

TEST_F(ParamChangeTest, ProcessorResetIgnoresImpossibleSettings)
{
  // These hold the values from SetUp's Reset at 48000 Hz and 256 samples.
  const double rate = plugin.mLastSampleRate;
  const int block = plugin.mLastBlockSize;
  // Each of these rates (zero, 0.5, negative, NaN and infinite) must leave the earlier rate in
  // place.
  for (double badRate : {0.0, 0.5, -48000.0, std::nan(""), HUGE_VAL})
  {
    host->Reset(badRate, 256);
    EXPECT_EQ(plugin.mLastSampleRate, rate);
  }
  host->Reset(48000, 0);
  EXPECT_EQ(plugin.mLastBlockSize, block);
  // A valid pair is still taken, so the rejected resets did not block later ones.
  host->Reset(96000, 64);
  EXPECT_EQ(plugin.mLastSampleRate, 96000);
  EXPECT_EQ(plugin.mLastBlockSize, 64);
}

TEST_F(ParamChangeTest, PresetFileActionsFromTheEditor)
{
  testsupport::TempFolder folder;
  const std::string path = folder.Path() + "/My Sound.kpf";

  // Editor closed, or no file chosen: nothing happens.
  plugin.OnParamChange(kAct_presetsave, iplug::kUI, -1);
  FakeGraphics& ui = OpenFakeEditor(plugin);
  // Each action runs on the UI thread, as an editor click would.
  auto act = [&](int id) { host->OnUIThread([&] { plugin.OnParamChange(id, iplug::kUI, -1); }); };
  // No file name has been chosen yet, so saving writes nothing.
  act(kAct_presetsave);
  EXPECT_FALSE(std::filesystem::exists(path));

  ui.SetPresetFileName(path);
  // Saturation mode 2 is saved and then changed to 0. Loading restores 2 into both the parameter
  // and its mirror. The preset name is the file name without its extension: "My Sound.kpf" gives
  // "My Sound".
  Report(kSat_mode, 2, iplug::kUI);
  act(kAct_presetsave);
  ASSERT_TRUE(std::filesystem::exists(path));

  Report(kSat_mode, 0, iplug::kUI);
  act(kAct_presetload);
  EXPECT_EQ(plugin.GetParam(kSat_mode)->Int(), 2);
  EXPECT_EQ(plugin.mSatMode, 2);
  EXPECT_EQ(plugin.GetPresetName(0), "My Sound");
}
