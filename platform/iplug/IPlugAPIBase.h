#pragma once

#include <mutex>
#include <vector>

#include "platform/iplug/IHostCallbacks.h"
#include "platform/iplug/IPlugProcessor.h"
#include "platform/iplug/IPluginBase.h"

namespace iplug
{
// The host-facing part shared by the format classes: host identity, parameter traffic between
// host, plug-in and editor, the latency report and the idle tick.
class IPlugAPIBase : public IPluginBase, public IPlugProcessor
{
public:
  IPlugAPIBase(const Config& config, EAPI api);
  ~IPlugAPIBase() override;

  EAPI GetAPI() const { return mAPI; }

  void SetHostCallbacks(IHostCallbacks* callbacks) { mHostCallbacks = callbacks; }

  // Host identity: -1 until the format layer names the host.
  void SetHost(const char* productName, int version);
  int GetHost() const { return mHost.load(std::memory_order_relaxed); }
  int GetHostVersion() const { return mHostVersion.load(std::memory_order_relaxed); }

  // A host set a parameter (normalized). Non-finite values and unknown indices are refused.
  bool SetParameterValueFromHost(int paramIdx, double normalized);
  // UI thread: a control bound to a parameter changed it: store, tell the host, report with
  // source "UI".
  void SendParameterValueFromUI(int paramIdx, double normalized) override;
  // The plug-in sets a parameter itself: store, tell the host and the editor, no report.
  void SendParameterValueFromDelegate(int paramIdx, double value, bool normalized);

  void BeginInformHostOfParamChange(int paramIdx);
  void InformHostOfParamChange(int paramIdx, double normalized);
  void EndInformHostOfParamChange(int paramIdx);

  // One idle tick, under the editor lock: queued values go to the editor, then OnIdleTick, then
  // the editor's frame pump. Runs on whichever thread ticks; that thread is the UI thread then.
  void OnIdleTimer();
  virtual void OnIdleTick() {}

  // The scale a first editor opens at (the plug-in's GUI Scale); 1 by default. Any thread.
  virtual double GetEditorOpenScale() const { return 1.0; }
  // Window pixels of the open editor, else of the one the next open makes (the last editor's
  // size and scale, else the configured size at GetEditorOpenScale). Any thread; editor lock.
  void EditorWindowSize(int& width, int& height);

protected:
  // Maps a host product name to a host id; 0 (unknown) by default.
  virtual int LookUpHostId(const char* /*productName*/) const { return 0; }
  // True while the host, from a callback this thread is still inside, closed or reopened the
  // editor and that waits for the call to return: the recall under way tells the host nothing
  // more. (A plug-in the host closed tells it nothing at all: the format layer drops its calls.)
  virtual bool EditorRequestHeldUp() const { return false; }
  void OnLatencyReported(int samples) override;
  void OnPresetRecalled() override;

  // Any thread: hands a value to the editor at the next idle tick; a later value for the same
  // parameter replaces it.
  void QueueForUI(int paramIdx, double normalized) override;

  IHostCallbacks* mHostCallbacks = nullptr;

private:
  EAPI mAPI;
  std::atomic<int> mHost{kHostUnidentifiedId};
  std::atomic<int> mHostVersion{0};

  // Values waiting for the editor: one slot per parameter, latest value wins. Sized by the
  // constructor, so queueing never allocates (hosts may set parameters on the audio thread).
  std::mutex mQueueMutex;
  std::vector<double> mQueued;
  std::vector<char> mQueuedSet;
  std::vector<double> mDrained; // the idle tick's copy
  std::vector<char> mDrainedSet;
};
} // namespace iplug
