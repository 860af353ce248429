/*
 * Runs a host thread that cycles parameter writes, state restores and bypass flips, and an audio
 * thread that feeds an over-full sine, while the test thread opens, pokes, draws and closes the
 * editor twenty times. The shared stop flag is the only link between the threads. Once both
 * workers are joined, one idle tick runs. Its result is checked against ComputeControlSync applied
 * to the plugin's final parameters, covering tooltips, faces and off faces, the reference knobs,
 * the saturation knobs' enablement and the knobs' hover read-outs.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "MeterProbe.h"
#include "editor/ControlSync.h"
#include "editor/IBKnobMultiControlKS.h"

// The editor on its thread, automation and restores on a host thread, clipping audio on a third.
// Only the UI thread may touch controls; after the threads stop, one tick leaves the controls as
// the final values say.
namespace
{
// Control indices of the left and right meter faces and their off faces; each face is expected to
// be shown exactly when its off face is hidden.
constexpr int kLeftFace = 29, kLeftOff = 30, kRightFace = 41, kRightOff = 42;

void Automate(EditorSession& s, std::atomic<bool>& stop)
{
  // The step picks the parameter and the value: idx cycles through the eleven entries, and norm
  // moves one sixth each full cycle, wrapping after seven. For example, step 25 gives params[3]
  // and (25 / 11) % 7 / 6 = 2/6.
  const int params[] = {kProc_bypass, kMeter_displaymode, kMeter_mode, kSat_mode, kGUI_hideknobtext, kProc_forcemono,
                        kMeter_refVU, kMeter_refEBUSL, kMeter_refEBUML, kMeter_refRMS, kMeter_refPEAK};
  // Saved once before the loop, so every restore returns to the same starting state rather than to
  // one the loop produced.
  const iplug::IByteChunk state = s.Host().SaveState();
  bool hostBypass = false;
  for (int step = 0; !stop.load(); ++step)
  {
    const int idx = params[step % std::size(params)];
    const double norm = static_cast<double>((step / std::size(params)) % 7) / 6.0;
    s.Host().SetParamFromHost(idx, norm);
    // Steps 9, 19, 29 and so on restore the state and flip the host bypass, which changes no
    // parameter.
    if (step % 10 == 9)
    {
      s.Host().RestoreState(state);
      hostBypass = !hostBypass;
      s.Host().SetBypassed(hostBypass);
    }
    // Fires at steps 50, 147, 244 and so on; (step / 97) % 2 alternates 0 and 1, so oversampling
    // goes 1.0, 0.0, 1.0 and so on.
    if (step % 97 == 50) s.Host().SetParamFromHost(kProc_oversampling, (step / 97) % 2 ? 0.0 : 1.0);
  }
}

void PlayClipping(EditorSession& s, std::atomic<bool>& stop)
{
  // The buffers are reused every block, while pos runs across blocks so the sine stays continuous
  // between them.
  std::vector<double> l(256), r(256), outL(256), outR(256);
  long long pos = 0;
  while (!stop.load())
  {
    // An amplitude of 1.5 exceeds full scale, so every block clips; both channels get the same
    // samples.
    for (size_t i = 0; i < l.size(); ++i, ++pos) l[i] = r[i] = 1.5 * std::sin(0.13 * static_cast<double>(pos));
    s.Host().ProcessBlock(l.data(), r.data(), outL.data(), outR.data(), 256);
  }
}

TEST(EditorThreads, SyncAndMetersWhileHostAndAudioRun)
{
  // Created closed so the worker threads start before any editor exists; Reset must come before
  // them.
  EditorSession s(nullptr, false);
  s.Host().Reset(48000.0, 256);
  std::atomic<bool> stop{false};
  std::thread host([&] { Automate(s, stop); });
  std::thread audio([&] { PlayClipping(s, stop); });

  // Each tick picks its action by tick % 4: hover the ceiling knob, wheel it, click the centre of
  // the left face, or send a meter mode from the UI. For example, tick 7 sends 7 % 5 / 4 = 0.5.
  for (int round = 0; round < 20; ++round)
  {
    s.Open();
    for (int tick = 0; tick < 50; ++tick)
    {
      s.Host().IdleTick();
      switch (tick % 4)
      {
        case 0: s.Host().Move(268, 290); break;
        case 1: s.Host().Wheel(268, 290, 1); break;
        case 2: s.Host().Click(s.Control(kLeftFace)->GetRECT().MW(), s.Control(kLeftFace)->GetRECT().MH()); break;
        default:
          // A UI-side send must run on the UI thread, the only thread allowed to touch controls.
          s.Host().OnUIThread([&] {
            s.Plugin().SendParameterValueFromUI(kMeter_mode, static_cast<double>(tick % 5) / 4.0);
          });
      }
      s.Host().DrawFrame();
    }
    s.Host().CloseEditor();
  }
  // Reopened before stopping, so the final tick updates a live editor.
  s.Open();
  stop.store(true);
  host.join();
  audio.join();
  // After the joins nothing else writes, so this single tick alone has to settle every control.
  s.Host().IdleTick();

  Ombrelnogpu& p = s.Plugin();
  // The expected view comes from the plugin's final values, not from anything recorded during the
  // run.
  const ControlSyncView want = ComputeControlSync(ReadControlSyncInput(p));

  EXPECT_EQ(s.UI().TooltipsEnabled(), want.mTooltips);
  EXPECT_EQ(Shown(s, kLeftFace), want.mLeftLive);
  EXPECT_EQ(Shown(s, kLeftOff), !want.mLeftLive);
  EXPECT_EQ(Shown(s, kRightFace), want.mRightLive);
  EXPECT_EQ(Shown(s, kRightOff), !want.mRightLive);
  // Control indices 28 down to 24 stand for reference types 0 to 4; only the knob whose
  // RefParamFor(t) matches mRefParamShown may be shown.
  const int refKnobs[] = {28, 27, 26, 25, 24};
  for (int t = 0; t < 5; ++t) EXPECT_EQ(Shown(s, refKnobs[t]), RefParamFor(t) == want.mRefParamShown) << t;
  const int satKnobs[] = {56, 57, 58, 59};
  // Controls 56 to 59 must be disabled exactly where mSatEnabled holds false for the same
  // position.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(s.Control(satKnobs[i])->IsDisabled(), !want.mSatEnabled[static_cast<size_t>(i)]);
  for (int k : p.mKnobControls)
    EXPECT_EQ(s.ControlAs<IBKnobMultiControlKS>(k)->mShowValueOnHover, want.mShowValueOnHover) << k;
}
} // namespace
