/*
 * Turns one AAX_SIPlugSetupInfo into a component on the host's effect descriptor: stem formats,
 * ids and the bypass and transport flags go in as properties, then any MIDI nodes, and last the
 * component is added to the descriptor.
 */
#include "platform/formats/aax/AAX_CIPlugParameters.h"

namespace iplug
{
AAX_Result AAX_CIPlugParameters::StaticDescribe(AAX_IEffectDescriptor* descriptor, const AAX_SIPlugSetupInfo& setup)
{
  if (!descriptor) return AAX_ERROR_NULL_OBJECT;
  AAX_IComponentDescriptor* component = descriptor->NewComponentDescriptor();
  if (!component) return AAX_ERROR_NULL_OBJECT;

  // Each host result is OR-ed in instead of returning early, so every property is still attempted,
  // and any non-zero result leaves the total non-zero.
  AAX_Result err = AAX_SUCCESS;
  err |= component->AddProperty(AAX_eProperty_InputStemFormat, static_cast<int32_t>(setup.mInputStemFormat));
  err |= component->AddProperty(AAX_eProperty_OutputStemFormat, static_cast<int32_t>(setup.mOutputStemFormat));
  err |= component->AddProperty(AAX_eProperty_ManufacturerID, static_cast<int32_t>(setup.mManufacturerID));
  err |= component->AddProperty(AAX_eProperty_ProductID, static_cast<int32_t>(setup.mProductID));
  err |= component->AddProperty(AAX_eProperty_PlugInID_Native, static_cast<int32_t>(setup.mPluginID));
  err |= component->AddProperty(AAX_eProperty_PlugInID_AudioSuite, static_cast<int32_t>(setup.mAudioSuiteID));
  // Flags reach the host as 1 or 0.
  err |= component->AddProperty(AAX_eProperty_CanBypass, setup.mCanBypass ? 1 : 0);
  err |= component->AddProperty(AAX_eProperty_UsesTransport, setup.mNeedsTransport ? 1 : 0);
  if (setup.mNeedsInputMIDI)
    err |= component->AddMIDINode(AAX_eMIDINodeType_LocalInput, setup.mInputMIDINodeName, setup.mInputMIDIChannelMask);
  if (setup.mNeedsOutputMIDI)
    err |= component->AddMIDINode(AAX_eMIDINodeType_LocalOutput, setup.mOutputMIDINodeName, setup.mOutputMIDIChannelMask);
  // Extra input nodes reuse the main input node's name and channel mask, and they are added even
  // when mNeedsInputMIDI is false.
  for (int32_t i = 0; i < setup.mNumAdditionalInputMIDINodes; ++i)
    err |= component->AddMIDINode(AAX_eMIDINodeType_LocalInput, setup.mInputMIDINodeName, setup.mInputMIDIChannelMask);
  err |= descriptor->AddComponent(component);
  return err;
}
} // namespace iplug
