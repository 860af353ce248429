#pragma once

#include "platform/formats/aax/AAX_CEffectParameters.h"
#include "platform/formats/aax/AAX_ICollection.h"

namespace iplug
{
// What the framework needs to describe one channel configuration of an effect. Fields the
// plug-in does not set keep these defaults.
struct AAX_SIPlugSetupInfo
{
  AAX_EStemFormat mInputStemFormat = AAX_eStemFormat_Mono;
  AAX_EStemFormat mOutputStemFormat = AAX_eStemFormat_Mono;
  AAX_CTypeID mManufacturerID = 0;
  AAX_CTypeID mProductID = 0;
  AAX_CTypeID mPluginID = 0;
  AAX_CTypeID mAudioSuiteID = 0;
  bool mCanBypass = true;
  bool mNeedsInputMIDI = false;
  const char* mInputMIDINodeName = "";
  uint32_t mInputMIDIChannelMask = 0x0001;
  bool mNeedsOutputMIDI = false;
  const char* mOutputMIDINodeName = "";
  uint32_t mOutputMIDIChannelMask = 0x0001;
  bool mNeedsTransport = false;
  int32_t mNumAdditionalInputMIDINodes = 0;
};

// The framework's AAX effect-parameters class: the host-facing interface plus the static
// description of one channel configuration.
class AAX_CIPlugParameters : public AAX_CEffectParameters
{
public:
  // Adds one component for the setup to the descriptor; the results of all calls, OR-ed.
  static AAX_Result StaticDescribe(AAX_IEffectDescriptor* descriptor, const AAX_SIPlugSetupInfo& setup);
};
} // namespace iplug
