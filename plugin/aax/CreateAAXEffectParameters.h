#pragma once

#include "platform/formats/aax/AAX_CEffectParameters.h"

// The host's creation callback: a new plug-in instance, or null when none could be made.
AAX_CEffectParameters* CreateAAXEffectParameters();
