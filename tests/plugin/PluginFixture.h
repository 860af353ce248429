#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/iplug/testing/HostHarness.h"
#include "plugin/Ombrelnogpu.h"

// The mirror that belongs to a host parameter, as a double.
double MirrorOf(const Ombrelnogpu& plugin, int paramIdx);

// A new instance inside an in-process host.
std::unique_ptr<iplug::testing::HostHarness> MakeHostedPlugin();
inline Ombrelnogpu& PluginOf(iplug::testing::HostHarness& host) { return static_cast<Ombrelnogpu&>(host.Plugin()); }

// An editor stand-in that records what the plug-in asks of it.
class FakeGraphics : public iplug::IGraphics
{
public:
  struct ControlValue
  {
    int paramIdx;
    double value;
    bool normalized;
  };

  void* OpenWindow(void*) override { return this; }
  void CloseWindow() override {}
  int NControls() const override { return static_cast<int>(controlParams.size()); }
  float GetDrawScale() const override { return drawScale; }
  void Resize(int w, int h, float scale) override { resizes.push_back({w, h, scale}); }
  void EnableTooltips(bool enable) override { tooltips = enable; }
  int GetMouseOver() const override { return mouseOver; }
  int GetControlParamIdx(int controlIdx) const override
  {
    return controlIdx >= 0 && controlIdx < NControls() ? controlParams[static_cast<size_t>(controlIdx)] : -1;
  }
  void SetControlValueFromDelegate(int paramIdx, double value, bool normalized) override
  {
    controlValues.push_back({paramIdx, value, normalized});
  }
  bool IsPopupMenuCollapsed() const override { return popupCollapsed; }
  std::string GetControlFileName(int tag) const override { return tag == 3 ? presetFileName : std::string(); }

  struct ResizeCall
  {
    int w, h;
    float scale;
  };
  std::vector<int> controlParams; // control index -> parameter index
  int mouseOver = -1;
  float drawScale = 1.0f;
  bool popupCollapsed = true;
  std::string presetFileName;
  int tooltips = -1;
  std::vector<ResizeCall> resizes;
  std::vector<ControlValue> controlValues;
};

// Opens an editor made of a FakeGraphics with one control per parameter; returns it.
FakeGraphics& OpenFakeEditor(Ombrelnogpu& plugin);
