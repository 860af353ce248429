/*
 * Describes the plug-in to an AAX host as one effect descriptor. The descriptor gets a name from
 * each line of the plug-in name and the harmonic category. It also gets one setup for each channel
 * I/O configuration, each with its own plug-in and AudioSuite ids, plus callbacks that create the
 * parameters object and the GUI. Results are OR-ed into err, and the effect is added to the
 * collection only when err is still AAX_SUCCESS. The manufacturer name and package version are set
 * in every case.
 */
#include "plugin/aax/AAXDescription.h"

#include <string>
#include <string_view>

#include "platform/formats/aax/AAX_Assert.h"
#include "platform/formats/aax/AAX_CEffectGUI_IPLUG.h"
#include "platform/formats/aax/AAX_CIPlugParameters.h"
#include "platform/iplug/IPlugChannelIO.h"
#include "plugin/Config.h"
#include "plugin/aax/CreateAAXEffectParameters.h"

namespace aaxdesc
{
AAX_Result AddNameLines(AAX_IEffectDescriptor* descriptor, AAX_ICollection* collection, const char* name)
{
  AAX_Result err = AAX_SUCCESS;
  const std::string_view all = name ? name : "";
  size_t pos = 0;
  while (true)
  {
    const size_t end = all.find('\n', pos);
    const std::string line(all.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos));
    // An empty line ends the list, so text after a blank line or a trailing "\n" is never added,
    // and a null name adds nothing.
    if (line.empty()) break;
    err |= descriptor->AddName(line.c_str());
    // The package name's result is not collected into err.
    collection->AddPackageName(line.c_str());
    if (end == std::string_view::npos) break;
    pos = end + 1;
  }
  return err;
}

namespace
{
// Only one and two channels have a stem format here; any other count gives AAX_eStemFormat_None.
AAX_EStemFormat StemFormatFor(int channels)
{
  switch (channels)
  {
    case 1: return AAX_eStemFormat_Mono;
    case 2: return AAX_eStemFormat_Stereo;
    default: return AAX_eStemFormat_None;
  }
}
} // namespace
} // namespace aaxdesc

AAX_Result DescribeAAXEffects(AAX_ICollection* collection)
{
  using namespace aaxdesc;
  if (!collection) return AAX_ERROR_NULL_OBJECT;
  AAX_IEffectDescriptor* descriptor = collection->NewDescriptor();
  if (!descriptor) return AAX_ERROR_NULL_OBJECT;

  AAX_Result err = AddNameLines(descriptor, collection, config::kPluginName);
  err |= descriptor->AddCategory(AAX_ePlugInCategory_Harmonic);

  const auto configs = iplug::ParseChannelIOStr(config::MakeConfig().channelIOStr);
  // Configurations beyond the two entries of kNativeIDs are left out, because each setup needs its
  // own plug-in and AudioSuite id.
  for (size_t i = 0; i < configs.size() && i < std::size(kNativeIDs); ++i)
  {
    iplug::AAX_SIPlugSetupInfo setup;
    // Only the first input bus and the first output bus of a configuration decide its stem
    // formats.
    setup.mInputStemFormat = StemFormatFor(configs[i].inBuses.front());
    setup.mOutputStemFormat = StemFormatFor(configs[i].outBuses.front());
    setup.mManufacturerID = static_cast<AAX_CTypeID>(config::kMfrID);
    setup.mProductID = static_cast<AAX_CTypeID>(config::kUniqueID);
    setup.mPluginID = kNativeIDs[i];
    setup.mAudioSuiteID = kAudioSuiteIDs[i];
    setup.mCanBypass = true;
    setup.mNeedsInputMIDI = false;
    setup.mInputMIDINodeName = kMidiNodeName;
    setup.mInputMIDIChannelMask = 0x0001;
    setup.mNeedsOutputMIDI = false;
    setup.mOutputMIDINodeName = kMidiNodeName;
    setup.mOutputMIDIChannelMask = 0x0001;
    setup.mNeedsTransport = true;
    setup.mNumAdditionalInputMIDINodes = 0;
    err |= iplug::AAX_CIPlugParameters::StaticDescribe(descriptor, setup);
    AAX_ASSERT(err == AAX_SUCCESS);
  }

  err |= descriptor->AddProcPtr(reinterpret_cast<AAX_CProcPtr>(&CreateAAXEffectParameters),
                                kAAX_ProcPtrID_Create_EffectParameters);
  err |= descriptor->AddProcPtr(reinterpret_cast<AAX_CProcPtr>(&iplug::AAX_CEffectGUI_IPLUG::Create),
                                kAAX_ProcPtrID_Create_EffectGUI);
  AAX_ASSERT(err == AAX_SUCCESS);

  // If any earlier call failed, the error is returned and the effect is never added.
  if (err == AAX_SUCCESS)
  {
    err = collection->AddEffect(kEffectID, descriptor);
    AAX_ASSERT(err == AAX_SUCCESS);
  }

  // Set whatever happened before; their results do not count.
  collection->SetManufacturerName(config::kMfrName);
  collection->SetPackageVersion(kPackageVersion);
  return err;
}
