#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/iplug/testing/HostHarness.h"
#include "plugin/Ombrelnogpu.h"
#include "tools/render/AudioFile.h"

namespace render
{
// One plug-in instance in the in-process host, set up for a rate, a block size and a channel
// count, rendering audio block by block.
class Renderer
{
public:
  Renderer(double rate, int block, int channels);

  Ombrelnogpu& Plugin() { return static_cast<Ombrelnogpu&>(mHost->Plugin()); }

  // Sets a parameter by its host name to a plain value or a display text. On failure nothing
  // changes and the message says why.
  bool Set(const std::string& name, const std::string& valueText, std::string& error);

  // Renders every frame in blocks; the output has the input's length and channel count.
  Audio Render(const Audio& in);

  // The latency the plug-in reports, in samples at the base rate.
  int Latency();

private:
  void ApplyToEngine(int paramIdx);

  std::unique_ptr<iplug::testing::HostHarness> mHost;
  int mBlock;
};
} // namespace render
