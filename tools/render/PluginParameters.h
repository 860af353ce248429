#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/iplug/IPlugParameter.h"

class Ombrelnogpu;

namespace render
{
// The host parameters as the plug-in itself defines them: read from an instance of the plug-in
// core built into this program, which renders nothing.
class PluginParameters
{
public:
  // The one table of this process, made on first use.
  static const PluginParameters& Get();

  int Count() const { return mCount; }
  const iplug::IParam& At(int index) const;
  // The index of the parameter with this host name, in any case; -1 with a message for an
  // unknown or ambiguous name.
  int Find(const std::string& name, std::string& error) const;

  // The built-in default of every parameter, by index.
  std::vector<double> Defaults() const;
  // The user's default preset file, which every new instance of the VST 2 library starts from;
  // empty without a data folder.
  std::string DefaultPresetPath() const;
  // A preset file's values over `values`, read by the plug-in's own reader as "Load preset"
  // reads it. False, with `values` untouched, when the file does not read or is not ours.
  bool ReadPreset(const std::string& path, std::vector<double>& values) const;

private:
  PluginParameters();

  std::unique_ptr<Ombrelnogpu> mPlugin;
  int mCount = 0;
};

// The index of `name` among `names`: the exact name, else the one name equal in any case. -1
// with a message for none, or for several (the message lists them).
int FindName(const std::vector<std::string>& names, const std::string& name, std::string& error);

// The unit of a parameter's values: its label, or the unit of a level that has no label.
std::string UnitOf(const iplug::IParam& param);

// A value typed for a parameter, as a plain value: a number within the parameter's range (a
// whole number for an integer), optionally followed by the
// parameter's unit ("-3dB", "50 %"), a display text in any case, or for an enumeration the index
// of a choice. False with a message naming the valid range or choices.
bool ParseParamValue(const iplug::IParam& param, const std::string& text, double& plain, std::string& error);

// A setting "Name=value" checked against the table: the parameter's index and the plain value.
// False with a message for an unknown name or a value the parameter does not take.
bool CheckSetting(const PluginParameters& params, const std::string& name, const std::string& text, int& index,
                  double& plain, std::string& error);

// The --list-params text: per parameter its index, name, unit, range, step, default, the value
// a render starts from and, for enumerations, every choice text; last, in brackets, `from`:
// where the start values come from.
std::string ListParameters(const PluginParameters& params, const std::vector<double>& start, const std::string& from);

// The display texts of a parameter, in order, separated by commas.
std::string ChoiceList(const iplug::IParam& param);

// A plain value as the shortest text that reads back the same.
std::string NumberText(double value);
} // namespace render
