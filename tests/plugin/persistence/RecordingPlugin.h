#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "plugin/Ombrelnogpu.h"

// The plug-in with its parameter reports recorded instead of handled.
class RecordingPlugin : public Ombrelnogpu
{
public:
  struct Report
  {
    int idx;
    iplug::EParamSource source;
  };

  RecordingPlugin() : Ombrelnogpu(iplug::InstanceInfo{}) {}

  void OnParamChange(int paramIdx, iplug::EParamSource source, int) override { mReports.push_back({paramIdx, source}); }

  std::vector<double> Values() const
  {
    std::vector<double> v;
    for (int i = 0; i < NParams(); ++i) v.push_back(GetParam(i)->Value());
    return v;
  }

  // True when exactly every parameter was reported once, in index order, as a preset recall.
  bool ReportedAllAsPreset() const
  {
    if (static_cast<int>(mReports.size()) != NParams()) return false;
    for (int i = 0; i < NParams(); ++i)
      if (mReports[i].idx != i || mReports[i].source != iplug::kPresetRecall) return false;
    return true;
  }

  void SetSlotName(const std::string& name) { SetPresetName(0, name.c_str()); }
  std::string SlotName() const { return GetPresetName(0); }

  std::vector<Report> mReports;
};
