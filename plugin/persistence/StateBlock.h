#pragma once
#include <cstdint>
#include <functional>

#include "platform/iplug/IPlugStructs.h"

// One state block, little-endian:
//   0 "RIFF", 4 outer size (from 8 to the end), 8 outer version 1, 12 "KNCM", 16 "KNCS",
//   20 inner size (from 24 to the end of the text), 24 inner version 1, 28 text length N,
//   32 the text, then a zero pad byte when the inner size is odd and another when the outer
//   size is odd.
constexpr char kStateRiffTag[4] = {'R', 'I', 'F', 'F'};
constexpr char kStateOuterTag[4] = {'K', 'N', 'C', 'M'};
constexpr char kStateInnerTag[4] = {'K', 'N', 'C', 'S'};
constexpr uint32_t kStateBlockVersion = 1;

// Appends one block at the end of chunk; appendText puts the length-prefixed text (or nothing).
// The host state and every preset record are written by this one function, so they are alike
// byte for byte. Returns the result of appendText.
bool AppendStateBlock(iplug::IByteChunk& chunk, const std::function<bool(iplug::IByteChunk&)>& appendText);
