#pragma once

#include "platform/iplug/IPlugStructs.h"

// The framing of one state block ("RIFF", sizes, versions, KNCM/KNCS, text length and text),
// checked without applying anything: the position just after the block when every size agrees
// and the block lies wholly inside the chunk, else -1.
int CheckStateBlock(const iplug::IByteChunk& chunk, int startPos);
