#include <cerrno>
#include <string>

#include "platform/iplug/IPluginBase.h"
#include "platform/os/ErrorText.h"
#include "platform/os/FileWriter.h"
#include "platform/os/Files.h"
#include "platform/os/TextCodec.h"
#include "plugin/persistence/IXMLPreset.h"
#include "plugin/persistence/PresetXMLDocument.h"
#include "plugin/persistence/XmlLimits.h"

namespace
{
constexpr const char* kDefaultPresetFile = "default.kpf";
constexpr const char* kDefaultPresetName = "Init";

std::string DefaultPresetPath(const std::string& folder) { return folder + os::kPathSeparator + kDefaultPresetFile; }

// Line ends as the file loader of the XML library leaves them: CR LF and lone CR become LF.
std::string NormalizeLineEnds(const std::string& bytes)
{
  std::string out;
  out.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size(); ++i)
  {
    if (bytes[i] == '\r')
    {
      out += '\n';
      if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    }
    else out += bytes[i];
  }
  return out;
}

// A slot name: at most 255 bytes, never a cut character; null for an empty name (the slot keeps
// its own).
std::string SlotName(const std::string& name) { return name.substr(0, os::Utf8PrefixLength(name, iplug::kMaxPresetNameBytes)); }
} // namespace

bool IXMLPreset::ReadPresetFile(const iplug::IPluginBase& plugin, const std::string& path, PresetXMLRead& out) const
{
  std::string bytes;
  if (path.empty() || os::ReadWholeFile(path, kMaxXmlTextBytes, bytes) != os::ReadResult::kOk) return false;
  // Preset files hold their texts in Windows-1252, one byte per character; the document reader
  // works in UTF-8, so every text (the preset name among them) comes out as UTF-8.
  const std::string text = os::AnsiToUtf8(NormalizeLineEnds(bytes));
  const auto acceptName = [&](const char* name) { return CheckPluginName(plugin, name); };
  return ReadPresetXML(text, plugin, acceptName, out);
}

bool IXMLPreset::SavePresetXML(const iplug::IPluginBase& plugin, const std::string& path, const std::string& presetName,
                               PresetSaveFailure* failure) const
{
  if (path.empty()) return false;
  PresetXMLContent content = MakePresetXMLContent(plugin, "");
  if (!mXMLPluginName.empty()) content.mPluginName = mXMLPluginName;
  if (!mXMLPluginVersion.empty()) content.mPluginVersion = mXMLPluginVersion;
  content.mPresetName = os::Utf8ToAnsi(presetName);
  for (int i = 0; i < plugin.NParams(); ++i)
    content.mParams.push_back({plugin.GetParam(i)->GetName(), plugin.GetParam(i)->Value()});
  const std::string text = PrintPresetXML(content);
  // Never truncate the target first: a full disk or a reader in another instance must find the
  // old file or the new one, whole. A link is written through, the file's mode kept.
  // Cleared first, so a failure that sets no error is not told with an older one's reason.
  errno = 0;
  if (!text.empty() && os::WriteWholeFile(path, text)) return true;
  const int error = errno;
  if (failure) *failure = {path, error != 0 ? os::ErrorText(error) : "The file could not be written"};
  return false;
}

bool IXMLPreset::SaveDefaultPresetXML(const iplug::IPluginBase& plugin, std::string folder,
                                      PresetSaveFailure* failure) const
{
  // Without a data folder there is nowhere to save.
  if (folder.empty())
  {
    if (failure) *failure = {"", "There is no per-user data folder to save it in"};
    return false;
  }
  return SavePresetXML(plugin, DefaultPresetPath(folder), kDefaultPresetName, failure);
}

bool IXMLPreset::_LoadPresetXML(iplug::IPluginBase& plugin, const std::string& path, std::string* outName,
                                bool defaultLoad, bool validateOnly, bool tableOnly) const
{
  // The whole file is read and checked before anything changes: a missing or rejected file
  // leaves every parameter, the slot and the host as they were.
  PresetXMLRead doc;
  if (!ReadPresetFile(plugin, path, doc)) return false;
  if (outName) *outName = doc.mPresetName;
  if (validateOnly && !defaultLoad) return true;

  const bool usesTable = mUsePresetParams && mPresetParams;
  if (usesTable)
    for (const PresetParamInfo* p = mPresetParams; p->mIdx != -1; ++p)
      if (iplug::IParam* param = plugin.GetParam(p->mIdx)) param->SetToDefault();
  const bool onlyTable = !defaultLoad && tableOnly && usesTable;
  for (const auto& v : doc.mValues)
    if (!onlyTable || IsPresetParam(mPresetParams, v.mIdx)) plugin.GetParam(v.mIdx)->Set(v.mValue);

  const std::string name = SlotName(doc.mPresetName);
  const char* slotName = name.empty() ? nullptr : name.c_str();
  plugin.ModifyCurrentPreset(slotName);
  if (!defaultLoad)
  {
    // The restore reports every parameter, so the mirrors, the engine, the editor and the host
    // follow.
    plugin.RestorePreset(plugin.GetCurrentPresetIdx());
    plugin.ModifyCurrentPreset(slotName);
  }
  return true;
}

bool IXMLPreset::LoadPresetXML2ParamArray(const iplug::IPluginBase& plugin, const std::string& path, double* values,
                                          std::string* outName, bool tableOnly) const
{
  PresetXMLRead doc;
  if (!values || !ReadPresetFile(plugin, path, doc)) return false;
  const bool usesTable = mUsePresetParams && mPresetParams;
  if (usesTable)
    for (const PresetParamInfo* p = mPresetParams; p->mIdx != -1; ++p)
      if (const iplug::IParam* param = plugin.GetParam(p->mIdx)) values[p->mIdx] = param->GetDefault();
  for (const auto& v : doc.mValues)
    if (!(tableOnly && usesTable) || IsPresetParam(mPresetParams, v.mIdx)) values[v.mIdx] = v.mValue;
  if (outName) *outName = doc.mPresetName;
  return true;
}

bool IXMLPreset::LoadDefaultPresetXML(iplug::IPluginBase& plugin, std::string folder) const
{
  if (folder.empty()) return false;
  std::string name;
  return _LoadPresetXML(plugin, DefaultPresetPath(folder), &name, true, false, false);
}
