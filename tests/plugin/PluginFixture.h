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

// The headless graphics object with one control per parameter (control i bound to parameter i)
// and a preset menu stand-in with tag 3; records what the plug-in asks of it.
class FakeGraphics : public iplug::igraphics::IGraphics
{
public:
  struct ControlValue
  {
    int paramIdx;
    double value;
    bool normalized;
  };
  struct ResizeCall
  {
    int w, h;
    float scale;
  };

  explicit FakeGraphics(iplug::igraphics::IGEditorDelegate& delegate);

  void Resize(int w, int h, float scale) override;
  void EnableTooltips(bool enable) override;
  void SetControlValueFromDelegate(int paramIdx, double value, bool normalized) override;

  // UI thread: a menu held open by control 0 (so the popup is not collapsed), and its dismissal.
  void OpenMenu();
  void DismissMenu();
  // The file the preset menu stand-in reports as chosen.
  void SetPresetFileName(const std::string& path);

  int tooltips = -1; // -1: never switched
  std::vector<ResizeCall> resizes;
  std::vector<ControlValue> controlValues;

private:
  iplug::igraphics::IPopupMenu mMenu;
};

// Opens an editor made of a FakeGraphics; returns it.
FakeGraphics& OpenFakeEditor(Ombrelnogpu& plugin);
