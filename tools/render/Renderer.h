#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tools/vst2host/Vst2Instance.h"
#include "tools/vst2host/Vst2Library.h"

namespace render
{
// The VST 2 library the tool renders through: the installed one beside the installed tool
// (../lib/vst/), else the one of this build.
std::string PluginLibraryPath();

// One instance of a VST 2 library, loaded and driven as a host does, set up for a rate, a block
// size and a channel count, rendering audio block by block.
class Renderer
{
public:
  Renderer(double rate, int block, int channels, const std::string& libraryPath = PluginLibraryPath());

  // False (with Error()) when the library could not be loaded or made no instance.
  bool IsReady() const { return mPlug != nullptr; }
  const std::string& Error() const { return mError; }

  vst2host::Vst2Instance& Instance() { return *mPlug; }

  // Sets a parameter by its host name to a number, a choice text (any case) or a choice index,
  // checked against the plug-in's own table. On failure nothing changes and the message says why.
  bool Set(const std::string& name, const std::string& valueText, std::string& error);

  // The latency the plug-in reports to the host, in samples, once set up for audio.
  int Latency();

  // Processes `frames` (at most the block size) interleaved frames of the channel count given at
  // construction. Allocates nothing.
  void Process(const double* in, double* out, int frames);

  int Channels() const { return mChannels; }
  int BlockSize() const { return mBlock; }

private:
  // The final block size and resume, once, after the settings: the reset reports the latency.
  void Start();

  std::unique_ptr<vst2host::Vst2Instance> mPlug;
  std::string mError;
  int mChannels;
  int mBlock;
  bool mStarted = false;
  std::vector<std::vector<double>> mIn, mOut;
  std::vector<double*> mInPtrs, mOutPtrs;
};
} // namespace render
