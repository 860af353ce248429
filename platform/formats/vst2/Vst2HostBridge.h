#pragma once

#include <atomic>
#include <cstdint>

#include "platform/formats/vst2/VstAbi.h"
#include "platform/iplug/IHostCallbacks.h"

namespace iplug
{
// What the framework tells the host, spoken over the host's callback. Without a callback (a host
// that passed none) every notice is dropped.
class Vst2HostBridge : public IHostCallbacks
{
public:
  Vst2HostBridge(vst2::AEffect& effect, vst2::HostCallback callback) : mEffect(effect), mCallback(callback) {}

  // The one way to the host's callback: 0 without a callback, and once host calls are stopped.
  intptr_t Call(int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr, float opt = 0.0f) const;
  // Any thread. The host asked for the plug-in's close: it hears nothing more from any path,
  // though a held-up close leaves the object finishing the call it is inside.
  void StopHostCalls() { mStopped.store(true); }

  void BeginInformHostOfParamChange(int paramIdx) override;
  void InformHostOfParamChange(int paramIdx, double normalizedValue) override;
  void EndInformHostOfParamChange(int paramIdx) override;
  // The record's initial delay first, then the I/O-changed call that makes the host re-read it.
  void InformHostOfLatency(int samples) override;
  void InformHostOfPresetChange() override;

  // Editor thread. Asks the host's can-do "sizeWindow" (once per editor opening: call
  // ForgetHostWindowAnswer when one opens), then sends size window when the host can.
  bool SizeHostWindow(int width, int height);
  void ForgetHostWindowAnswer() { mCanSizeWindow = -1; }

private:
  vst2::AEffect& mEffect;
  vst2::HostCallback mCallback;
  std::atomic<bool> mStopped{false};
  int mCanSizeWindow = -1;   // -1 not asked yet, else the host's answer
};
} // namespace iplug
