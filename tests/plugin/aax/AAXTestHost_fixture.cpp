/*
 * Implements the recording AAX host. Each descriptor and component call appends one text line to a
 * shared CallLog and returns the code the log's failures map holds for that call name, or
 * AAX_SUCCESS. The collection owns the descriptors it hands out, and each descriptor owns its
 * components; all of them write to the collection's single log, so the line order is the call
 * order. ExpectedDescriptionLog builds the log that a complete, successful description of this
 * plug-in produces, and tests compare against it line for line.
 */
#include "tests/plugin/aax/AAXTestHost.h"

#include <cstdio>
#include <stdexcept>

namespace aaxtest
{
namespace
{
std::string Hex(uint32_t v)
{
  // 16 bytes fit "0x", up to eight hex digits and the terminator.
  char buf[16];
  std::snprintf(buf, sizeof(buf), "0x%x", v);
  return buf;
}

// The switch has no default, so any property not listed falls through to "?".
const char* PropertyName(AAX_EProperty p)
{
  switch (p)
  {
    case AAX_eProperty_ManufacturerID: return "ManufacturerID";
    case AAX_eProperty_ProductID: return "ProductID";
    case AAX_eProperty_PlugInID_Native: return "PlugInID_Native";
    case AAX_eProperty_PlugInID_AudioSuite: return "PlugInID_AudioSuite";
    case AAX_eProperty_InputStemFormat: return "InputStemFormat";
    case AAX_eProperty_OutputStemFormat: return "OutputStemFormat";
    case AAX_eProperty_CanBypass: return "CanBypass";
    case AAX_eProperty_UsesTransport: return "UsesTransport";
  }
  return "?";
}
} // namespace

std::string FourCCText(uint32_t code)
{
  std::string s;
  // Most significant byte first: 0x41424344 gives "ABCD". A zero byte becomes an embedded '\0'
  // character.
  for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((code >> shift) & 0xFF);
  return s;
}

AAX_Result CallLog::Record(const std::string& call, const std::string& args)
{
  // The line is recorded before the failure lookup, so a failing call still shows in the log.
  // Failures are keyed by call name alone, so for example every AddProperty call fails, whatever
  // the property.
  lines.push_back(args.empty() ? call : call + " " + args);
  const auto it = failures.find(call);
  return it == failures.end() ? AAX_SUCCESS : it->second;
}

AAX_Result RecordingComponent::AddProperty(AAX_EProperty property, int32_t value)
{
  std::string text;
  switch (property)
  {
    case AAX_eProperty_ManufacturerID:
    case AAX_eProperty_ProductID:
    case AAX_eProperty_PlugInID_Native:
    // The id properties are logged as four-character text and the stem formats as hex; everything
    // else, such as CanBypass, is logged in decimal.
    case AAX_eProperty_PlugInID_AudioSuite: text = FourCCText(static_cast<uint32_t>(value)); break;
    case AAX_eProperty_InputStemFormat:
    case AAX_eProperty_OutputStemFormat: text = Hex(static_cast<uint32_t>(value)); break;
    default: text = std::to_string(value);
  }
  return mLog.Record("AddProperty", std::string(PropertyName(property)) + " " + text);
}

AAX_Result RecordingComponent::AddMIDINode(AAX_EMIDINodeType type, const char* name, uint32_t channelMask)
{
  return mLog.Record("AddMIDINode", std::to_string(type) + " " + name + " " + Hex(channelMask));
}

AAX_Result RecordingDescriptor::AddName(const char* name) { return mLog.Record("AddName", name); }

AAX_Result RecordingDescriptor::AddCategory(uint32_t category) { return mLog.Record("AddCategory", Hex(category)); }

AAX_IComponentDescriptor* RecordingDescriptor::NewComponentDescriptor()
{
  mLog.Record("NewComponentDescriptor", "");
  // Components share the descriptor's log, and the returned pointer stays valid as long as the
  // descriptor lives.
  mComponents.push_back(std::make_unique<RecordingComponent>(mLog));
  return mComponents.back().get();
}

AAX_Result RecordingDescriptor::AddComponent(AAX_IComponentDescriptor*) { return mLog.Record("AddComponent", ""); }

AAX_Result RecordingDescriptor::AddProcPtr(AAX_CProcPtr proc, AAX_CProcPtrID id)
{
  // The callback is stored even when the log then fails the call or the pointer is null; a
  // repeated id overwrites the earlier one.
  mProcs[id] = proc;
  return mLog.Record("AddProcPtr", std::to_string(id) + (proc ? "" : " null"));
}

AAX_CProcPtr RecordingDescriptor::Proc(AAX_CProcPtrID id) const
{
  const auto it = mProcs.find(id);
  return it == mProcs.end() ? nullptr : it->second;
}

AAX_IEffectDescriptor* RecordingCollection::NewDescriptor()
{
  log.Record("NewDescriptor", "");
  // The attempt is logged before the throw, so the log records it.
  if (throwOnNewDescriptor) throw std::runtime_error("host out of descriptors");
  if (giveNoDescriptor) return nullptr;
  mDescriptors.push_back(std::make_unique<RecordingDescriptor>(log));
  return mDescriptors.back().get();
}

AAX_Result RecordingCollection::AddEffect(const char* effectID, AAX_IEffectDescriptor* descriptor)
{
  const AAX_Result result = log.Record("AddEffect", effectID);
  // effect is set only on success. The cast relies on the descriptor having come from this
  // collection's NewDescriptor.
  if (result == AAX_SUCCESS) effect = static_cast<RecordingDescriptor*>(descriptor);
  return result;
}

AAX_Result RecordingCollection::SetManufacturerName(const char* name) { return log.Record("SetManufacturerName", name); }

AAX_Result RecordingCollection::AddPackageName(const char* name) { return log.Record("AddPackageName", name); }

AAX_Result RecordingCollection::SetPackageVersion(uint32_t version)
{
  return log.Record("SetPackageVersion", Hex(version));
}
namespace
{
std::vector<std::string> ComponentLines(const char* stem, const char* native, const char* audioSuite)
{
  // The lines one component adds, in the exact order the description must add its properties.
  return {"NewComponentDescriptor",
          std::string("AddProperty InputStemFormat ") + stem,
          std::string("AddProperty OutputStemFormat ") + stem,
          "AddProperty ManufacturerID KSNE",
          "AddProperty ProductID KS75",
          std::string("AddProperty PlugInID_Native ") + native,
          std::string("AddProperty PlugInID_AudioSuite ") + audioSuite,
          "AddProperty CanBypass 1",
          "AddProperty UsesTransport 1",
          "AddComponent"};
}
} // namespace

std::vector<std::string> ExpectedDescriptionLog()
{
  std::vector<std::string> lines = {"NewDescriptor", "AddName Ombrelnogpu", "AddPackageName Ombrelnogpu",
                                    "AddCategory 0x40"};
  // Two components, each with its own stem format and its own pair of plug-in ids.
  for (const auto& part : {ComponentLines("0x1", "IEF1", "IEA1"), ComponentLines("0x10002", "IEF2", "IEA2")})
    lines.insert(lines.end(), part.begin(), part.end());
  // Both callbacks come first, then the effect. The maker name and version come last, which
  // DescribeAAXEffects_test also expects after failures.
  lines.insert(lines.end(), {"AddProcPtr 0", "AddProcPtr 1", "AddEffect com.Kestrune.aax.Ombrelnogpu",
                             "SetManufacturerName Kestrune", "SetPackageVersion 0x10307"});
  return lines;
}
} // namespace aaxtest
