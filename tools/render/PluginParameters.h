#pragma once

#include <memory>
#include <string>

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
  // The index of the parameter with this host name, or -1.
  int Find(const std::string& name) const;

private:
  PluginParameters();

  std::unique_ptr<Ombrelnogpu> mPlugin;
  int mCount = 0;
};

// A value typed for a parameter, as a plain value: a number within the parameter's range (a
// whole number for an integer), a display text in any case, or for an enumeration the index of
// a choice. False with a message naming the valid range or choices.
bool ParseParamValue(const iplug::IParam& param, const std::string& text, double& plain, std::string& error);

// A setting "Name=value" checked against the table: the parameter's index and the plain value.
// False with a message for an unknown name or a value the parameter does not take.
bool CheckSetting(const PluginParameters& params, const std::string& name, const std::string& text, int& index,
                  double& plain, std::string& error);

// The --list-params text: per parameter its index, name, unit, range, step, default and, for
// enumerations, every choice text.
std::string ListParameters(const PluginParameters& params);

// The display texts of a parameter, in order, separated by commas.
std::string ChoiceList(const iplug::IParam& param);

// A plain value as the shortest text that reads back the same.
std::string NumberText(double value);
} // namespace render
