/*
 * Prints and reads the PresetXMLTree document with TinyXML. Writers fill a PresetXMLContent
 * through MakePresetXMLContent, and PrintPresetXML turns it into text. ReadPresetXML applies size,
 * depth and structure rules and collects the named values into a PresetXMLRead for the caller to
 * apply.
 */
#include "plugin/persistence/PresetXMLDocument.h"

#include <tinyxml.h>

#include <cstdio>
#include <cstring>

#include "platform/iplug/IPluginBase.h"
#include "platform/os/TextCodec.h"
#include "plugin/persistence/IXMLPreset.h"
#include "plugin/persistence/XmlLimits.h"
#include "plugin/persistence/XmlNumber.h"

std::string PresetXMLVersionText(int vendorVersion)
{
  char buf[48];
  // Bits 16 to 31 give the major number, bits 8 to 15 the minor and bits 0 to 7 the patch:
  // 0x00010307 prints "v1.3.7".
  std::snprintf(buf, sizeof(buf), "v%d.%d.%d", (vendorVersion >> 16) & 0xFFFF, (vendorVersion >> 8) & 0xFF,
                vendorVersion & 0xFF);
  return buf;
}

PresetXMLContent MakePresetXMLContent(const iplug::IPluginBase& plugin, std::string_view presetName)
{
  PresetXMLContent c;
  c.mVendor = plugin.GetMfrName();
  c.mPluginName = plugin.GetPluginName();
  c.mPluginVersion = PresetXMLVersionText(plugin.GetPluginVersion());
  c.mPresetName = os::SanitizeUtf8(presetName);
  return c;
}

namespace
{
void AddTextElement(TiXmlElement& parent, const char* name, const std::string& text)
{
  // Once linked, the element and its text are owned by the parent and are freed with the document.
  auto* e = new TiXmlElement(name);
  e->LinkEndChild(new TiXmlText(text));
  parent.LinkEndChild(e);
}

// The element's text: its first child when that is a text. Null otherwise.
const char* TextOf(const TiXmlNode* node)
{
  const TiXmlElement* e = node ? node->ToElement() : nullptr;
  return e ? e->GetText() : nullptr;
}
} // namespace

std::string PrintPresetXML(const PresetXMLContent& content)
{
  TiXmlDocument doc;
  doc.LinkEndChild(new TiXmlDeclaration("1.0", "", ""));
  auto* root = new TiXmlElement("PresetXMLTree");
  root->SetAttribute("version", "1");
  doc.LinkEndChild(root);
  AddTextElement(*root, "PluginVendor", content.mVendor);
  AddTextElement(*root, "PluginName", content.mPluginName);
  AddTextElement(*root, "PluginVersion", content.mPluginVersion);
  auto* preset = new TiXmlElement("Preset");
  // The name is the Preset element's first attribute, which the reader requires.
  preset->SetAttribute("name", content.mPresetName);
  root->LinkEndChild(preset);
  auto* parameter = new TiXmlElement("Parameter");
  preset->LinkEndChild(parameter);
  for (const auto& p : content.mParams)
  {
    auto* e = new TiXmlElement("Param");
    e->SetAttribute("name", p.mName);
    // The library's own double attribute prints "%g"; the document wants six fixed decimals.
    e->SetAttribute("val", FormatXmlDouble(p.mValue));
    parameter->LinkEndChild(e);
  }
  TiXmlPrinter printer;
  printer.SetIndent("    ");
  printer.SetLineBreak("\n");
  doc.Accept(&printer);
  return std::string(printer.CStr(), printer.Size());
}

bool ReadPresetXML(std::string_view text, const iplug::IPluginBase& plugin,
                   const std::function<bool(const char*)>& acceptPluginName, PresetXMLRead& out)
{
  if (text.empty() || text.size() > kMaxXmlTextBytes) return false;
  // The parser needs a terminated string of its own, and it reads past the terminator after a
  // cut-off multi-byte sequence: it only ever sees valid UTF-8.
  const std::string copy = os::SanitizeUtf8(text);
  if (!IsXmlWithinLimits(copy)) return false;

  TiXmlDocument doc;
  doc.Parse(copy.c_str(), nullptr, TIXML_DEFAULT_ENCODING);
  if (doc.Error()) return false;

  const TiXmlElement* root = doc.FirstChildElement("PresetXMLTree");
  if (!root) return false;

  const char* vendor = TextOf(root->FirstChild("PluginVendor"));
  if (!vendor || std::strcmp(vendor, plugin.GetMfrName()) != 0) return false;

  const char* name = TextOf(root->FirstChild("PluginName"));
  if (!name || !acceptPluginName(name)) return false;

  // Only the presence of a PluginVersion element is checked; its text is not compared.
  const TiXmlNode* version = root->FirstChild("PluginVersion");
  if (!version || !version->ToElement()) return false;

  const TiXmlNode* presetNode = root->FirstChild("Preset");
  const TiXmlElement* preset = presetNode ? presetNode->ToElement() : nullptr;
  const TiXmlAttribute* presetName = preset ? preset->FirstAttribute() : nullptr;
  // The first attribute must be called name; a name that follows another attribute rejects the
  // file.
  if (!presetName || std::strcmp(presetName->Name(), "name") != 0) return false;
  out.mPresetName = presetName->Value();

  const TiXmlNode* parameter = preset->FirstChild("Parameter");
  // The first child of Parameter must be an element; a leading comment or text rejects the
  // document.
  if (!parameter || !parameter->FirstChild() || !parameter->FirstChild()->ToElement()) return false;

  out.mValues.clear();
  // NextSiblingElement skips non-element nodes between the Param elements.
  for (const TiXmlElement* e = parameter->FirstChild()->ToElement(); e; e = e->NextSiblingElement())
  {
    // Any element other than Param rejects the whole document, even after earlier Params were
    // collected.
    if (std::strcmp(e->Value(), "Param") != 0) return false;
    const char* paramName = e->Attribute("name");
    // A Param with a missing or empty name is skipped without rejecting the document.
    if (!paramName || !*paramName) continue;
    double value = 0.0;
    // A missing or unreadable val gives 0.0 rather than a rejection.
    if (!ParseXmlDouble(e->Attribute("val"), value)) value = 0.0;
    const int idx = IXMLPreset::GetParamIdxByName(plugin, paramName);
    // Names that match no parameter are skipped; the first parameter with the name gets the value.
    if (idx < 0) continue;
    out.mValues.push_back({idx, value});
  }
  return true;
}
