/*
 * Builds the library's preset records: the default record, the factory presets in menu order, and
 * one record per accepted user preset file. Each record is filled the same way: values start at
 * the unset marker, given or loaded values replace them, and FillXMLPresetFromValues turns what is
 * left into defaults and writes name and values as one state block. Factory records go into the
 * library's list or into free framework slots, depending on mAllowAppend.
 */
#include <array>
#include <cstring>
#include <initializer_list>

#include "platform/os/TextCodec.h"
#include "plugin/Ombrelnogpu.h"
#include "plugin/persistence/FactoryPresets.h"
#include "plugin/persistence/StateBlock.h"
#include "plugin/persistence/UserPresetFiles.h"

namespace
{
void SetRecordName(iplug::IPreset& record, const std::string& name)
{
  // The name is cut to at most kMaxPresetNameBytes bytes without splitting a UTF-8 character.
  const size_t len = os::Utf8PrefixLength(name, iplug::kMaxPresetNameBytes);
  std::memcpy(record.mName, name.data(), len);
  record.mName[len] = '\0';
}
} // namespace

void Ombrelnogpu::FillXMLPresetFromValues(iplug::IPreset& record, std::span<double, kNumParams> values)
{
  // Only an exact match with the marker counts as unset; the span is changed in place.
  for (int i = 0; i < kNumParams; ++i)
    if (values[i] == kUnsetParamValue) values[i] = GetParam(i)->GetDefault();
  record.mChunk.Clear();
  AppendStateBlock(record.mChunk, [&](iplug::IByteChunk& chunk) {
    return SerializePresetParams2XMLString(*this, values.data(), chunk, record.mName);
  });
}

void Ombrelnogpu::FillXMLPresetFromNamedParams(iplug::IPreset& record, const char* name,
                                               std::span<const FactoryParamValue> pairs)
{
  record.mInitialized = true;
  SetRecordName(record, name ? name : "");
  std::array<double, kNumParams> values;
  values.fill(kUnsetParamValue);
  for (const auto& p : pairs)
  {
    const iplug::IParam* param = GetParam(p.mIdx);
    if (!param) continue;
    // Whole-number parameters take the value as an integer.
    const bool whole = param->Type() == iplug::IParam::kTypeBool || param->Type() == iplug::IParam::kTypeInt ||
                       param->Type() == iplug::IParam::kTypeEnum;
    // The int cast drops the fraction toward zero: 2.7 becomes 2 and -1.5 becomes -1.
    values[p.mIdx] = whole ? static_cast<double>(static_cast<int>(p.mValue)) : p.mValue;
  }
  FillXMLPresetFromValues(record, values);
}

void Ombrelnogpu::MakeXMLPresetFromNamedParams(const char* name, std::span<const FactoryParamValue> pairs)
{
  if (mPresetLibrary.mAllowAppend)
  {
    auto record = std::make_unique<iplug::IPreset>();
    ResetPresetRecord(*record);
    FillXMLPresetFromNamedParams(*record, name, pairs);
    mPresetLibrary.mFactoryPresets.push_back(std::move(record));
    return;
  }
  // Without appending, the first free framework slot takes it.
  for (int i = 0; i < NPresets(); ++i)
  {
    iplug::IPreset slot;
    // Each slot is copied out to be tested; when every slot is initialised, the preset is not
    // stored.
    if (GetPresetCopy(i, slot) && !slot.mInitialized)
    {
      FillXMLPresetFromNamedParams(slot, name, pairs);
      SetPreset(i, slot.mChunk, slot.mName);
      return;
    }
  }
}

void Ombrelnogpu::MakeFactoryPresets()
{
  FillXMLPresetFromNamedParams(mPresetLibrary.mDefaultPreset, "Init", {});
  // In append mode this makes "Init" the first factory record, and the default record then fills
  // slot 0 as well.
  MakeXMLPresetFromNamedParams("Init", {});
  if (mPresetLibrary.mAllowAppend) CopyPresetToSlot(mPresetLibrary.mDefaultPreset, 0);
  for (const auto& preset : FactoryPresetTable()) MakeXMLPresetFromNamedParams(preset.mName, preset.mValues);
}

void Ombrelnogpu::CopyPresetToSlot(const iplug::IPreset& record, int slot)
{
  // Host threads read the slot's name and chunk; the framework swaps them in under its lock.
  SetPreset(slot, record.mChunk, record.mName);
}

void Ombrelnogpu::FillXMLPresetFromFile(iplug::IPreset* record, const std::string& path, bool tableOnly)
{
  if (!record) return;
  record->mInitialized = true;
  std::array<double, kNumParams> values;
  values.fill(kUnsetParamValue);
  std::string name;
  // When the file does not load, every value stays unset and so takes its default, and the name
  // stays empty.
  LoadPresetXML2ParamArray(*this, path, values.data(), &name, tableOnly);
  // The name stored in the file, never the file's own name.
  SetRecordName(*record, name);
  FillXMLPresetFromValues(*record, values);
}

void Ombrelnogpu::RescanUserPresets()
{
  mPresetLibrary.mUserPresets.clear();
  mPresetLibrary.mUserPresetPaths.clear();
  for (const auto& path : ListUserPresetFiles(mDataFolder))
  {
    // A validate-only pass reads and checks the file without touching any parameter; rejected
    // files get no record, so mUserPresets and mUserPresetPaths keep matching indices.
    if (!_LoadPresetXML(*this, path, nullptr, false, true, false)) continue;
    auto record = std::make_unique<iplug::IPreset>();
    ResetPresetRecord(*record);
    FillXMLPresetFromFile(record.get(), path, false);
    mPresetLibrary.mUserPresets.push_back(std::move(record));
    mPresetLibrary.mUserPresetPaths.push_back(path);
  }
}
