#pragma once

#include <memory>
#include <string>

#include "tools/render/AudioSource.h"

namespace render
{
// Two seconds of a generated stereo signal: "sine" (440 and 660 Hz with a rising level),
// "sweep" (a logarithmic sweep from 20 Hz to 20 kHz, or below half the rate) or "noise"
// (white, the same every run). Null for any other kind.
std::unique_ptr<AudioSource> MakeTestSignal(const std::string& kind, double rate);
} // namespace render
