#pragma once

#include "platform/formats/aax/AAX_ICollection.h"

// Provided by the plug-in: describes its effects to the host's collection; 0 on success.
AAX_Result DescribeAAXEffects(AAX_ICollection* collection);
