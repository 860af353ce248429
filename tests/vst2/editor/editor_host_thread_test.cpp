#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "EditorFixture.h"
#include "platform/iplug/graphics/x11/testing/PngFile.h"
#include "plugin/Parameters.h"

// The built library's editor on the host's UI thread (X11 input, editor-idle), automation, chunk
// restores and host bypass on a second thread, clipping audio in both sample formats on a third.
// Once they stop, the open editor shows what the headless renderer draws for the plug-in's state.
namespace editortest
{
namespace
{
namespace xt = iplug::igraphics::x11::testing;

// A state away from the defaults in everything the control sync reads.
std::vector<uint8_t> SyncState(vst2host::Vst2Library& library)
{
  auto fresh = vst2host::Vst2Instance::Create(library);
  fresh->Open();
  for (int idx : {kMeter_displaymode, kMeter_mode, kSat_mode, kGUI_hideknobtext}) fresh->SetParameter(idx, 1.0f);
  fresh->SetParameter(kMeter_refVU, 0.25f);
  std::vector<uint8_t> chunk = fresh->GetChunk(true);
  fresh->Close();
  return chunk;
}

void Automate(vst2host::Vst2Instance& plug, const std::vector<uint8_t>& state, std::atomic<bool>& stop)
{
  const int params[] = {kProc_bypass, kMeter_displaymode, kMeter_mode, kSat_mode, kGUI_hideknobtext, kProc_forcemono,
                        kMeter_refVU, kMeter_refEBUSL, kMeter_refEBUML, kMeter_refRMS, kMeter_refPEAK};
  bool hostBypass = false;
  for (int step = 0; !stop.load(); ++step)
  {
    const int idx = params[step % std::size(params)];
    plug.SetParameter(idx, static_cast<float>((step / std::size(params)) % 7) / 6.0f);
    if (step % 10 == 9)
    {
      EXPECT_EQ(plug.SetChunk(true, state), 1);
      hostBypass = !hostBypass;
      plug.SetBypass(hostBypass);
    }
    if (step % 97 == 50) plug.SetParameter(kProc_oversampling, (step / 97) % 2 ? 0.0f : 1.0f);
    // Leaves the UI thread room between bursts; no timing is checked.
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
}

void PlayClipping(vst2host::Vst2Instance& plug, std::atomic<bool>& stop)
{
  const size_t frames = static_cast<size_t>(plug.Info().blockSize);
  std::vector<std::vector<float>> in(2, std::vector<float>(frames));
  std::vector<std::vector<double>> inDouble(2, std::vector<double>(frames));
  long long pos = 0;
  for (int block = 0; !stop.load(); ++block)
  {
    for (size_t i = 0; i < frames; ++i, ++pos)
    {
      const double v = 1.5 * std::sin(0.13 * static_cast<double>(pos));
      in[0][i] = in[1][i] = static_cast<float>(v);
      inDouble[0][i] = inDouble[1][i] = v;
    }
    if (block % 2)
      plug.RenderDouble(inDouble);
    else
      plug.Render(in);
  }
}

size_t DifferingPixels(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b)
{
  size_t differing = 0;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) differing += (a[i] | 0xFF000000u) != (b[i] | 0xFF000000u);
  return differing;
}

TEST_F(EditorTest, EditorInputWhileHostAutomatesRestoresAndPlays)
{
  const std::vector<uint8_t> state = SyncState(*library);
  auto host = MakeHost({}, true, state);
  ASSERT_TRUE(host);
  vst2host::Vst2Instance& plug = *host->plug;
  const std::vector<float> stateValues = plug.AllParameters();

  std::atomic<bool> stop{false};
  std::thread automation([&] { Automate(plug, state, stop); });
  std::thread audio([&] { PlayClipping(plug, stop); });
  // A failed assertion below still stops and joins both threads.
  auto join = [&] {
    stop.store(true);
    if (automation.joinable()) automation.join();
    if (audio.joinable()) audio.join();
  };
  struct Joiner
  {
    decltype(join)& f;
    ~Joiner() { f(); }
  } joiner{join};

  // Editor pixels at scale 1: a knob, the left meter face (a meter reset).
  constexpr int kKnobX = 268, kKnobY = 290, kFaceX = 60, kFaceY = 100;
  for (int round = 0; round < 6; ++round)
  {
    ASSERT_TRUE(host->session->Open());
    for (int tick = 0; tick < 12; ++tick)
    {
      switch (tick % 4)
      {
        case 0: client.MovePointer(kKnobX, kKnobY); break;
        case 1:
          client.MovePointer(kKnobX, kKnobY);
          client.Click(tick % 8 == 1 ? 4 : 5);
          break;
        case 2:
          client.MovePointer(kFaceX, kFaceY);
          client.Click(1);
          break;
        default: plug.SetParameter(kMeter_mode, static_cast<float>(tick % 5) / 4.0f);
      }
      host->session->Wait(20);
    }
    host->session->Close();
  }
  ASSERT_TRUE(host->session->Open());
  join();

  // Input still queued lands first; then the state and host bypass as a host leaves them.
  host->session->Wait(60);
  ASSERT_EQ(plug.SetChunk(true, state), 1);
  plug.SetBypass(false);
  EXPECT_EQ(plug.AllParameters(), stateValues);

  // Meters at rest, as the renderer shows them: a reset, then silence past the clip LED's 3 s hold
  // and its release.
  client.MovePointer(kFaceX, kFaceY);
  client.Click(1);
  host->session->Wait(60);
  plug.Render(std::vector<std::vector<float>>(2, std::vector<float>(6 * 48000, 0.0f)));
  const auto shot = Screenshot(*host);
  xt::WritePng(RenderPath("threads-window.png"), shot, host->session->Width(), host->session->Height());
  int w = 0, h = 0;
  const auto rendered = HeadlessRender(plug.GetChunk(true), 1.0, w, h, "threads-headless.png");
  ASSERT_EQ(w, host->session->Width());
  ASSERT_EQ(h, host->session->Height());
  ASSERT_EQ(shot.size(), rendered.size());
  EXPECT_EQ(DifferingPixels(shot, rendered), 0u);
}
} // namespace
} // namespace editortest
