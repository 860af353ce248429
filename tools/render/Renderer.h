#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tools/render/AudioFile.h"
#include "tools/vst2host/Vst2Instance.h"
#include "tools/vst2host/Vst2Library.h"

namespace render
{
// The built VST 2 library.
const char* BuiltLibraryPath();

// One instance of a VST 2 library, loaded and driven as a host does, set up for a rate, a block
// size and a channel count, rendering audio block by block.
class Renderer
{
public:
  Renderer(double rate, int block, int channels, const std::string& libraryPath = BuiltLibraryPath());

  // False (with Error()) when the library could not be loaded or made no instance.
  bool IsReady() const { return mPlug != nullptr; }
  const std::string& Error() const { return mError; }

  vst2host::Vst2Instance& Instance() { return *mPlug; }

  // Sets a parameter by its host name to a plain value or a display text. On failure nothing
  // changes and the message says why.
  bool Set(const std::string& name, const std::string& valueText, std::string& error);

  // Renders every frame in blocks; the output has the input's length and channel count.
  Audio Render(const Audio& in);

  // The latency the plug-in reports to the host, in samples.
  int Latency();

private:
  // Rate, block size and resume, once, after the settings: the reset then reports their latency.
  void Start();

  std::unique_ptr<vst2host::Vst2Instance> mPlug;
  std::string mError;
  int mChannels;
  bool mStarted = false;
};
} // namespace render
