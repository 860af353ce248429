#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tools/vst2host/Vst2Instance.h"
#include "tools/vst2host/Vst2Library.h"

namespace render
{
// Where the tool looks for the VST 2 library it renders through, in order: the library installed
// with the tool (its install folder relative to the tool's prefix, or as given when absolute),
// then the one of this build.
std::vector<std::string> PluginLibraryPlaces();
// The first place that holds a file, or "" when none does.
std::string FirstExisting(const std::vector<std::string>& places);
std::string PluginLibraryPath();
// The message for no library found, naming every place looked.
std::string NoLibraryMessage(const std::vector<std::string>& places);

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
  // Every host parameter to these plain values (one per index, as checked against the table).
  bool SetAll(const std::vector<double>& values, std::string& error);

  // The latency the plug-in reports to the host, in samples, once set up for audio.
  int Latency();

  // Processes `frames` (at most the block size) interleaved frames of the channel count given at
  // construction. Allocates nothing.
  void Process(const double* in, double* out, int frames);

  int Channels() const { return mChannels; }
  int BlockSize() const { return mBlock; }

private:
  bool SetPlain(int index, double plain, const std::string& shown, std::string& error);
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
