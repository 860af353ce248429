#pragma once

#include "platform/iplug/IPlugConstants.h"

// "AAX" or "VST2": the format's word in folder names and the about box.
const char* FormatName(iplug::EAPI api);
