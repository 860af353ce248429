#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/iplug/IPlugAPIBase.h"
#include "platform/iplug/graphics/IGraphics.h"
#include "platform/iplug/graphics/headless/HeadlessWindow.h"
#include "platform/iplug/testing/EditorTestServices.h"

namespace iplug::testing
{
// Records everything a plug-in tells its host. Thread-safe.
class RecordingHost : public IHostCallbacks
{
public:
  struct ParamInform
  {
    int idx;
    double normalized;
  };

  void BeginInformHostOfParamChange(int paramIdx) override;
  void InformHostOfParamChange(int paramIdx, double normalized) override;
  void EndInformHostOfParamChange(int paramIdx) override;
  void InformHostOfLatency(int samples) override;
  void InformHostOfPresetChange() override;

  std::vector<ParamInform> ParamInforms() const;
  std::vector<int> LatencyPushes() const;
  int PresetNotices() const;
  int BeginEdits() const;
  int EndEdits() const;
  void Clear();

private:
  mutable std::mutex mMutex;
  std::vector<ParamInform> mInforms;
  std::vector<int> mLatencies;
  int mPresetNotices = 0;
  int mBeginEdits = 0;
  int mEndEdits = 0;
};

// Plays the host's part in-process: owns one plug-in instance and drives it as a host would.
class HostHarness
{
public:
  explicit HostHarness(std::unique_ptr<IPlugAPIBase> plugin);
  ~HostHarness();

  IPlugAPIBase& Plugin() { return *mPlugin; }
  RecordingHost& Host() { return mHost; }

  // Sets rate and block size, then the processor reset (as a host does before audio flows).
  void Reset(double sampleRate, int blockSize);
  void SetChannels(int nIn, int nOut) { mPlugin->SetChannelConnections(nIn, nOut); }
  // Names the host, as a format layer does when the host opens the plug-in.
  void Identify(const char* productName, int version = 0) { mPlugin->SetHost(productName, version); }

  // Processes stereo audio in blocks of at most blockSize frames; in place is not used.
  void Process(const std::vector<double>& inL, const std::vector<double>& inR, std::vector<double>& outL,
               std::vector<double>& outR, int blockSize);
  // One block of exactly n frames.
  void ProcessBlock(const double* inL, const double* inR, double* outL, double* outR, int n);

  bool SetParamFromHost(int idx, double normalized) { return mPlugin->SetParameterValueFromHost(idx, normalized); }
  bool SetParamPlainFromHost(int idx, double plain);
  void ReportAll(EParamSource source) { mPlugin->OnParamReset(source); }
  void IdleTick() { mPlugin->OnIdleTimer(); }

  IByteChunk SaveState();
  // Restores a state as a host does; the reader reports the parameters with the source "Preset".
  IPluginBase::StateReadResult RestoreState(const IByteChunk& chunk);

  void SetBypassed(bool bypassed) { mPlugin->SetBypassed(bypassed); }

  // ---- The editor, headless. Input is in editor pixels; time is the harness's own. ----
  using Mods = igraphics::IMouseMod;
  using EditorServiceScript = testing::EditorServiceScript;

  // Opens the editor as a host with no window would; the graphics object gets the harness
  // clock and the scripted services (Services()). False when the plug-in refused.
  bool OpenEditor();
  void CloseEditor() { mPlugin->CloseWindow(); }
  // The open editor's graphics object, or null.
  igraphics::IGraphics* Editor() const { return mPlugin->IsEditorReady() ? mPlugin->GetUI() : nullptr; }
  igraphics::HeadlessWindow* Window() const;
  // Runs fn as the UI thread does: holding the editor lock.
  void OnUIThread(const std::function<void()>& fn);

  void Press(float x, float y, Mods mod = {});
  void Release(float x, float y, Mods mod = {});
  // A move; a drag while a button is held.
  void Move(float x, float y, Mods mod = {});
  void Click(float x, float y, Mods mod = {});
  // Two clicks 100 ms apart.
  void DoubleClick(float x, float y, Mods mod = {});
  void Wheel(float x, float y, float notches, Mods mod = {});
  void LeaveEditor();
  bool Key(igraphics::EKey key, bool shift = false, bool ctrl = false, bool alt = false);
  // Types UTF-8 text key by key.
  void Type(const std::string& utf8);

  void AdvanceTime(double seconds) { mTime += seconds; }
  double Now() const { return mTime; }
  // Timers, then the dirty areas drawn, whatever the frame rate.
  igraphics::WindowRect DrawFrame();
  igraphics::WindowRect LastDirtyArea() const;
  // The back buffer's pixel under an editor point, as 0xAARRGGBB.
  uint32_t ReadPixel(float x, float y) const;
  // Every pixel of the back buffer, row by row, as 0xAARRGGBB.
  std::vector<uint32_t> BackBufferPixels() const;
  bool WritePNG(const std::string& path, float scale) const;

  EditorServiceScript& Services() { return *mServices; }

private:
  float Scale() const;

  RecordingHost mHost;
  std::unique_ptr<IPlugAPIBase> mPlugin;
  double mTime = 1000.0;
  std::shared_ptr<EditorServiceScript> mServices = std::make_shared<EditorServiceScript>();
};
} // namespace iplug::testing
