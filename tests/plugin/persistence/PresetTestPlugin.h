#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/iplug/testing/HostHarness.h"
#include "plugin/Ombrelnogpu.h"
#include "plugin/persistence/PresetXMLDocument.h"

// The plug-in with its parameter reports recorded as well as handled.
class PresetTestPlugin : public Ombrelnogpu
{
public:
  PresetTestPlugin() : Ombrelnogpu(iplug::InstanceInfo{}) {}

  void OnParamChange(int paramIdx, iplug::EParamSource source, int sampleOffset) override
  {
    mReports.push_back({paramIdx, source});
    Ombrelnogpu::OnParamChange(paramIdx, source, sampleOffset);
  }

  std::vector<double> Values() const
  {
    std::vector<double> v;
    for (int i = 0; i < NParams(); ++i) v.push_back(GetParam(i)->Value());
    return v;
  }

  // Every parameter away from its default, on its step.
  void SetAllAwayFromDefaults()
  {
    for (int i = 0; i < NParams(); ++i)
    {
      iplug::IParam* p = GetParam(i);
      p->Set(p->GetDefault() == p->GetMax() ? p->GetMin() : p->GetMax());
    }
  }

  // True when every parameter was reported exactly once, in index order, as a preset recall.
  bool ReportedAllAsPreset() const
  {
    if (static_cast<int>(mReports.size()) != NParams()) return false;
    for (int i = 0; i < NParams(); ++i)
      if (mReports[i].idx != i || mReports[i].source != iplug::kPresetRecall) return false;
    return true;
  }

  struct Report
  {
    int idx;
    iplug::EParamSource source;
  };
  std::vector<Report> mReports;
};

// A preset plug-in inside the in-process host.
struct HostedPresetPlugin
{
  HostedPresetPlugin() : host(std::make_unique<PresetTestPlugin>()) {}
  PresetTestPlugin& plugin() { return static_cast<PresetTestPlugin&>(host.Plugin()); }
  iplug::testing::HostHarness host;
};

// The values a record's state block holds, by parameter index; empty when it does not decode.
inline std::vector<double> DecodeRecord(const iplug::IPluginBase& plugin, const iplug::IByteChunk& chunk,
                                        std::string* name = nullptr)
{
  int32_t n = 0;
  if (chunk.Get(&n, 28) < 0 || n < 1 || 32 + n > chunk.Size()) return {};
  const std::string_view text(reinterpret_cast<const char*>(chunk.GetData()) + 32, static_cast<size_t>(n));
  PresetXMLRead doc;
  if (!ReadPresetXML(text, plugin, [](const char*) { return true; }, doc)) return {};
  std::vector<double> values(static_cast<size_t>(plugin.NParams()), -12345.0);
  for (const auto& v : doc.mValues) values[static_cast<size_t>(v.mIdx)] = v.mValue;
  if (name) *name = doc.mPresetName;
  return values;
}
