/*
 * Carries the framework's notices to the host over its VST 2 callback. Every message goes through
 * Call, which turns into a no-op returning 0 when no callback was given or after StopHostCalls.
 * Window sizing first asks the host whether it can, and caches that answer.
 */
#include "platform/formats/vst2/Vst2HostBridge.h"

#include <atomic>

namespace iplug
{
intptr_t Vst2HostBridge::Call(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) const
{
  // The stop flag is checked on each call, so a notice raised from any thread after StopHostCalls
  // never reaches the host.
  return mCallback && !mStopped.load() ? mCallback(&mEffect, opcode, index, value, ptr, opt) : 0;
}

void Vst2HostBridge::BeginInformHostOfParamChange(int paramIdx) { Call(vst2::kHostOpBeginEdit, paramIdx); }

void Vst2HostBridge::InformHostOfParamChange(int paramIdx, double normalizedValue)
{
  Call(vst2::kHostOpAutomate, paramIdx, 0, nullptr, static_cast<float>(normalizedValue));
}

void Vst2HostBridge::EndInformHostOfParamChange(int paramIdx) { Call(vst2::kHostOpEndEdit, paramIdx); }

void Vst2HostBridge::InformHostOfLatency(int samples)
{
  // The host reads the record from its own threads.
  std::atomic_ref<int32_t>(mEffect.initialDelay).store(samples, std::memory_order_release);
  Call(vst2::kHostOpIOChanged);
}

void Vst2HostBridge::InformHostOfPresetChange() { Call(vst2::kHostOpUpdateDisplay); }

bool Vst2HostBridge::SizeHostWindow(int width, int height)
{
  if (mCanSizeWindow < 0)
  {
    char text[] = "sizeWindow";
    // Only a reply of exactly 1 counts as yes. The answer stays cached until
    // ForgetHostWindowAnswer sets it back to -1.
    mCanSizeWindow = Call(vst2::kHostOpCanDo, 0, 0, text) == 1 ? 1 : 0;
  }
  // A host that cannot keeps its window; ours is then clipped by it.
  if (!mCanSizeWindow) return false;
  return Call(vst2::kHostOpSizeWindow, width, height) != 0;
}
} // namespace iplug
