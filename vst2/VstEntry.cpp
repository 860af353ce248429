// The two exports of the VST 2 library. Everything else in the library is hidden (exports.map).
#include "platform/formats/vst2/VstAbi.h"
#include "plugin/Ombrelnogpu.h"

namespace
{
// Every slot the constructor left empty gets the instance's starting state, one slot per pass.
void FillEmptyPresetSlots(Ombrelnogpu& plug)
{
  for (int pass = 0; pass < plug.NPresets(); ++pass)
  {
    for (int i = 0; i < plug.NPresets(); ++i)
    {
      iplug::IPreset preset;
      if (!plug.GetPresetCopy(i, preset) || preset.mInitialized) continue;
      iplug::IByteChunk state;
      plug.WriteStateChunk(state);
      plug.SetPreset(i, state, "Empty");
      break;
    }
  }
}

vst2::AEffect* CreateEffect(vst2::HostCallback hostCallback) noexcept
{
  iplug::InstanceInfo info;
  info.hostCallback = reinterpret_cast<void*>(hostCallback);
  // Constructed under the process-wide creation lock.
  Ombrelnogpu* plug = CreatePluginInstance(info);
  if (!plug) return nullptr;
  try
  {
    FillEmptyPresetSlots(*plug);
    vst2::AEffect* effect = plug->GetAEffect();
    if (effect->numPrograms < 1) effect->numPrograms = 1;
    return effect;
  }
  catch (...)
  {
    delete plug;
    return nullptr;
  }
}
} // namespace

#define OMB_EXPORT extern "C" __attribute__((visibility("default")))

OMB_EXPORT vst2::AEffect* VSTPluginMain(vst2::HostCallback hostCallback) { return CreateEffect(hostCallback); }

// Older hosts look for "main"; C++ cannot name a function main with this signature.
OMB_EXPORT vst2::AEffect* VstLegacyMain(vst2::HostCallback hostCallback) __asm__("main");
OMB_EXPORT vst2::AEffect* VstLegacyMain(vst2::HostCallback hostCallback) { return VSTPluginMain(hostCallback); }
