#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/iplug/IPlugAPIBase.h"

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

private:
  RecordingHost mHost;
  std::unique_ptr<IPlugAPIBase> mPlugin;
};
} // namespace iplug::testing
