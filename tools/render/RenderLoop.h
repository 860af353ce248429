#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "tools/render/AudioSource.h"
#include "tools/render/Progress.h"
#include "tools/render/Renderer.h"
#include "tools/render/SoundFileWriter.h"

namespace render
{
struct LoopResult
{
  int64_t framesIn = 0;
  int64_t framesOut = 0;
  double peakIn = 0.0, peakOut = 0.0;
};

// Streams the source through the plug-in into the writer, one block at a time, in constant
// memory. Aligned, the first `latency` output frames are dropped and `latency` frames of silence
// follow the input, so output frame i is input frame i processed and the lengths are equal;
// unaligned, the output is what a host hears: late by the latency, cut at the input's length.
// Either way the plug-in is primed with silence first, as a host's transport runs before it plays.
// Stops early once `stop` is raised (the caller reads the flag). A source that fails after some frames
// ends there. False with a message on a write error, or a read error before any frame.
bool RunRender(AudioSource& source, Renderer& plug, SoundFileWriter& writer, int latency, bool align,
               Progress& progress, const std::atomic<bool>& stop, LoopResult& result, std::string& error);
} // namespace render
