/*
 * Moves the preset XML document in and out of a byte chunk as a 4-byte length followed by the
 * text. The writers build content from the plug-in's identity and values, print it, and append it
 * only when it fits. The reader checks the prefix, parses the text through ReadPresetXML, and
 * applies the values only after the whole document passes.
 */
#include "plugin/persistence/IXMLParameters.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "platform/iplug/IPluginBase.h"
#include "platform/os/TextCodec.h"
#include "plugin/persistence/PresetXMLDocument.h"

namespace
{
bool AppendText(const PresetXMLContent& content, iplug::IByteChunk& chunk)
{
  const std::string text = PrintPresetXML(content);
  // The chunk's positions are ints: the length and the text must fit behind what it holds.
  const int64_t room = int64_t{std::numeric_limits<int32_t>::max()} - chunk.Size() - 4;
  // An empty print is refused too, so the chunk is unchanged on every false return.
  if (text.empty() || static_cast<int64_t>(text.size()) > room) return false;
  chunk.PutStr(text);
  return true;
}
} // namespace

bool IXMLParameters::SerializeParams2XMLString(const iplug::IPluginBase& plugin, iplug::IByteChunk& chunk)
{
  // The document's preset name is that of slot 0, or empty when the plug-in has no slots.
  PresetXMLContent content = MakePresetXMLContent(plugin, plugin.NPresets() > 0 ? plugin.GetPresetName(0) : "");
  for (int i = 0; i < plugin.NParams(); ++i)
    content.mParams.push_back({plugin.GetParam(i)->GetName(), plugin.GetParam(i)->Value()});
  return AppendText(content, chunk);
}

bool IXMLParameters::SerializePresetParams2XMLString(const iplug::IPluginBase& plugin, const double* values,
                                                     iplug::IByteChunk& chunk, const char* presetName)
{
  if (!values) return false;
  PresetXMLContent content = MakePresetXMLContent(plugin, presetName ? presetName : "");
  for (int i = 0; i < plugin.NParams(); ++i) content.mParams.push_back({plugin.GetParam(i)->GetName(), values[i]});
  return AppendText(content, chunk);
}

int IXMLParameters::UnSerializeXMLString2Params(iplug::IPluginBase& plugin, const iplug::IByteChunk& chunk, int pos,
                                                bool presetParamsOnly, const PresetParamInfo* table)
{
  int32_t n = 0;
  if (chunk.Get(&n, pos) < 0) return 0;
  // Positions are widened to 64 bits so a huge n cannot wrap: pos 10 and n 120 give text bytes 14
  // to 133 and a return of 134.
  const int64_t textStart = static_cast<int64_t>(pos) + 4;
  const int64_t textEnd = textStart + n;
  if (n < 1 || textEnd > chunk.Size()) return 0;

  const std::string_view text(reinterpret_cast<const char*>(chunk.GetData()) + textStart, static_cast<size_t>(n));
  PresetXMLRead doc;
  const auto isOwnName = [&](const char* name) { return std::strcmp(name, plugin.GetPluginName()) == 0; };
  if (!ReadPresetXML(text, plugin, isOwnName, doc)) return 0;

  // Only an accepted document changes anything.
  for (const auto& v : doc.mValues)
    if (!presetParamsOnly || IsPresetParam(table, v.mIdx)) plugin.GetParam(v.mIdx)->Set(v.mValue);
  plugin.SetPresetName(0, doc.mPresetName.substr(0, os::Utf8PrefixLength(doc.mPresetName, iplug::kMaxPresetNameBytes))
                              .c_str());
  plugin.OnParamReset(iplug::kPresetRecall);
  // Never 0 on success, since textEnd is at least pos + 5.
  return static_cast<int>(textEnd);
}
