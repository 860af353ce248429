/*
 * Builds the parameter values a render starts from by layering the plug-in's defaults, the default
 * preset when asked for, the --preset file and then each setting, each layer overwriting the last.
 * DescribeStart turns that origin into one line for the user. MakeStartValues fills a local copy
 * and moves it into out only on success, so a failure leaves out as it was.
 */
#include "tools/render/StartValues.h"

#include <filesystem>

#include "plugin/persistence/XmlLimits.h"
#include "tools/common/InputFile.h"

namespace render
{
bool MakeStartValues(const PluginParameters& params, const RenderArgs& args, StartValues& out, std::string& error)
{
  StartValues start;
  start.values = params.Defaults();
  if (args.defaultPreset)
  {
    const std::string path = params.DefaultPresetPath();
    std::error_code ec;
    // An error from exists goes into ec instead of being thrown, and the default preset is then
    // treated as absent.
    if (!path.empty() && std::filesystem::exists(path, ec))
    {
      // The plug-in skips a default preset it cannot read; so does the render.
      if (params.ReadPreset(path, start.values)) start.defaultPreset = path;
      else start.ignoredDefault = path;
    }
  }
  if (!args.preset.empty())
  {
    // The preset file is checked against the XML text size limit before it is parsed; a failed
    // check leaves its own message in error.
    if (!tools::CheckInputFile(args.preset, "preset", kMaxXmlTextBytes, error)) return false;
    if (!params.ReadPreset(args.preset, start.values))
    {
      error = "cannot read the preset " + args.preset + ": it is not a preset file of this plug-in";
      return false;
    }
  }
  for (const auto& [name, value] : args.settings)
  {
    int index = 0;
    double plain = 0.0;
    // Settings apply in the order given, so a later setting of the same name wins over an earlier
    // one and over both presets.
    if (!CheckSetting(params, name, value, index, plain, error)) return false;
    start.values[static_cast<size_t>(index)] = plain;
  }
  out = std::move(start);
  return true;
}

std::string DescribeStart(const StartValues& start, const RenderArgs& args)
{
  std::string text = start.defaultPreset.empty() ? "starting from the built-in defaults"
                                                 : "starting from the default preset " + start.defaultPreset +
                                                     " (--no-default-preset for the built-in defaults)";
  if (!args.preset.empty()) text += ", then the preset " + args.preset;
  return text;
}
} // namespace render
