#pragma once

// The framework's format class the plug-in derives from in this deliverable.
#if defined(OMB_API_AAX)
#include "platform/formats/aax/IPlugAAX.h"
using PluginFormatBase = iplug::IPlugAAX;
#else
#include "platform/formats/vst2/IPlugVST2.h"
using PluginFormatBase = iplug::IPlugVST2;
#endif
