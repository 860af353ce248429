#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace iplug
{
class IPluginBase;
}

// The one XML document type of all persistent state ("PresetXMLTree").

// What a writer puts into a document.
struct PresetXMLContent
{
  std::string mVendor;
  std::string mPluginName;
  std::string mPluginVersion;
  std::string mPresetName;
  struct Param
  {
    std::string mName;
    double mValue;
  };
  std::vector<Param> mParams;
};

// The configured version as the document carries it: "v1.3.7".
std::string PresetXMLVersionText(int vendorVersion);

// The content for the plug-in's identity: vendor, name and version from its configuration.
// Invalid UTF-8 in the preset name is replaced, so the printed text always reads back.
PresetXMLContent MakePresetXMLContent(const iplug::IPluginBase& plugin, std::string_view presetName);

// Prints the document with four spaces of indent per level and "\n" line ends; empty when the
// printer produced nothing.
std::string PrintPresetXML(const PresetXMLContent& content);

// A document read by the rules; nothing of it is applied yet.
struct PresetXMLRead
{
  std::string mPresetName;
  struct Value
  {
    int mIdx;
    double mValue;
  };
  // Every Param that names a parameter, in document order (a later one for the same
  // parameter wins when applied in order).
  std::vector<Value> mValues;
};

// Applies the reading rules to the text. The PluginName test is the caller's. The text is copied
// and its invalid UTF-8 replaced before it is checked against the size and depth limits and
// parsed. False, with out unspecified, when any rule fails.
bool ReadPresetXML(std::string_view text, const iplug::IPluginBase& plugin,
                   const std::function<bool(const char*)>& acceptPluginName, PresetXMLRead& out);
