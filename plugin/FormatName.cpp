/*
 * Maps the plug-in API to its format word: AAX, otherwise VST2.
 */
#include "plugin/FormatName.h"

const char* FormatName(iplug::EAPI api) { return api == iplug::kAPIAAX ? "AAX" : "VST2"; }
