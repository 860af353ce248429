/*
 * Holds one instance of the plug-in core for the whole process and answers parameter questions
 * from it: names, defaults, the default preset's path and preset reading. Name matching lives in
 * FindName. The free helpers format units, choices and numbers for the other render files.
 */
#include "tools/render/PluginParameters.h"

#include <charconv>

#include "plugin/Ombrelnogpu.h"
#include "tools/render/TextMatch.h"

namespace render
{
PluginParameters::PluginParameters()
  : mPlugin(CreatePluginInstance(iplug::InstanceInfo{})), mCount(mPlugin ? kNumParams : 0)
{
}

const PluginParameters& PluginParameters::Get()
{
  // Built on the first call and reused afterwards; C++ runs this initialisation once, even with
  // several threads.
  static const PluginParameters table;
  return table;
}

const iplug::IParam& PluginParameters::At(int index) const { return *mPlugin->GetParam(index); }

int PluginParameters::Find(const std::string& name, std::string& error) const
{
  std::vector<std::string> names;
  for (int i = 0; i < mCount; ++i) names.emplace_back(At(i).GetName());
  return FindName(names, name, error);
}

int FindName(const std::vector<std::string>& names, const std::string& name, std::string& error)
{
  std::vector<int> found;
  for (size_t i = 0; i < names.size(); ++i)
  {
    // An exact match returns at once, while case-folded matches are only collected. With names
    // "Mix" and "MIX", "Mix" finds index 0 and "mix" fails as ambiguous.
    if (names[i] == name) return static_cast<int>(i);
    if (EqualsIgnoringCase(names[i], name)) found.push_back(static_cast<int>(i));
  }
  if (found.size() == 1) return found[0];
  if (found.empty())
    error = "no parameter is named \"" + name + "\" (see --list-params)";
  else
  {
    error = "\"" + name + "\" could be";
    for (size_t i = 0; i < found.size(); ++i)
      error += (i ? (i + 1 == found.size() ? " or \"" : ", \"") : " \"") + names[static_cast<size_t>(found[i])] + "\"";
    error += "; give the name in its own case";
  }
  return -1;
}

std::vector<double> PluginParameters::Defaults() const
{
  std::vector<double> values;
  for (int i = 0; i < mCount; ++i) values.push_back(At(i).GetDefault());
  return values;
}

std::string PluginParameters::DefaultPresetPath() const
{
  // The file name the plug-in saves "Save as default" under, in its format folder.
  if (!mPlugin || mPlugin->mFormatDataFolder.empty()) return {};
  return mPlugin->mFormatDataFolder + "/default.kpf";
}

bool PluginParameters::ReadPreset(const std::string& path, std::vector<double>& values) const
{
  if (!mPlugin || values.size() != static_cast<size_t>(mCount)) return false;
  // Reading into a copy leaves `values` untouched when the reader fails part way.
  std::vector<double> read = values;
  if (!mPlugin->LoadPresetXML2ParamArray(*mPlugin, path, read.data(), nullptr, false)) return false;
  values = std::move(read);
  return true;
}

std::string UnitOf(const iplug::IParam& p)
{
  if (*p.GetLabel()) return p.GetLabel();
  // The ceiling is a level in dB, though the plug-in shows no label for it.
  return std::string(p.GetName()) == "Clip Ceiling" ? "dB" : "";
}

std::string ChoiceList(const iplug::IParam& p)
{
  std::string list;
  for (int i = 0; i < p.NDisplayTexts(); ++i) list += (i ? ", " : "") + std::string(p.GetDisplayText(i));
  return list;
}

std::string NumberText(double value)
{
  char buf[64];
  // Adding 0.0 turns -0.0 into 0.0, so a zero prints as "0". to_chars writes the shortest text
  // that reads back the same.
  const auto res = std::to_chars(buf, buf + sizeof(buf), value + 0.0);
  return std::string(buf, res.ptr);
}
} // namespace render
