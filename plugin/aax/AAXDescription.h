#pragma once

#include "platform/formats/aax/AAX_Exports.h"

namespace aaxdesc
{
constexpr const char* kEffectID = "com.Kestrune.aax.Ombrelnogpu";
constexpr const char* kMidiNodeName = "Ombrelnogpu Midi";
constexpr uint32_t kPackageVersion = 0x10307;
constexpr AAX_CTypeID kNativeIDs[] = {AAX_FourCC("IEF1"), AAX_FourCC("IEF2")};
constexpr AAX_CTypeID kAudioSuiteIDs[] = {AAX_FourCC("IEA1"), AAX_FourCC("IEA2")};

// Passes each non-empty "\n"-separated line of the name, up to the first empty one, to the
// descriptor and the collection; the descriptor's results, OR-ed.
AAX_Result AddNameLines(AAX_IEffectDescriptor* descriptor, AAX_ICollection* collection, const char* name);
} // namespace aaxdesc
