#pragma once

#include <string>
#include <vector>

#include "tools/render/PluginParameters.h"
#include "tools/render/RenderArgs.h"

namespace render
{
// The value of every host parameter a render starts from, and where they came from: the
// built-in defaults, then the user's default preset (as every new instance of the plug-in reads
// it) unless --no-default-preset, then the --preset file, then each --set.
struct StartValues
{
  std::vector<double> values;   // plain values by index
  std::string defaultPreset;    // the default preset file applied, or ""
  std::string ignoredDefault;   // a default preset file there that does not read, or ""
};

// False with a message for a --preset file that does not read or a --set the plug-in does not
// take; nothing has been rendered then.
bool MakeStartValues(const PluginParameters& params, const RenderArgs& args, StartValues& out, std::string& error);

// One line saying where the values came from, for the user.
std::string DescribeStart(const StartValues& start, const RenderArgs& args);
} // namespace render
