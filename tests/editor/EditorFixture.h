#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "editor/KnobKeyMap.h"
#include "platform/iplug/graphics/IGraphics.h"
#include "platform/iplug/testing/HostHarness.h"
#include "plugin/Ombrelnogpu.h"

// The plug-in with every parameter change it reports recorded.
class ObservedPlugin : public Ombrelnogpu
{
public:
  struct Report
  {
    int idx;
    iplug::EParamSource source;
    double plain; // the parameter's value after the change; 0 for actions
  };

  ObservedPlugin() : Ombrelnogpu(iplug::InstanceInfo{}) {}

  void OnParamChange(int paramIdx, iplug::EParamSource source, int sampleOffset) override;
  void OnEditorClose() override
  {
    ++mEditorCloses;
    Ombrelnogpu::OnEditorClose();
  }
  int EditorCloses() const { return mEditorCloses; }

  std::vector<Report> Reports() const;
  // "UI" reports of one id.
  std::vector<double> UIReports(int idx) const;
  int CountUI(int idx) const;
  void ClearReports();

private:
  mutable std::mutex mMutex;
  std::vector<Report> mReports;
  std::atomic<int> mEditorCloses{0};
};

// One plug-in inside the host harness with its editor open headless. With a key map the knobs
// take it instead of the one of the plug-in's API.
class EditorSession
{
public:
  explicit EditorSession(const KnobKeyMap* keys = nullptr, bool open = true);
  ~EditorSession();

  iplug::testing::HostHarness& Host() { return *mHost; }
  ObservedPlugin& Plugin() { return *mPlugin; }
  iplug::igraphics::IGraphics& UI() { return *mHost->Editor(); }
  iplug::igraphics::IControl* Control(int idx) { return UI().GetControl(idx); }
  template <class T>
  T* ControlAs(int idx)
  {
    return dynamic_cast<T*>(Control(idx));
  }

  void Open();
  double Plain(int paramIdx) { return mPlugin->GetParam(paramIdx)->Value(); }
  std::string Display(int paramIdx) { return mPlugin->GetParam(paramIdx)->GetDisplay(); }
  // Sets a parameter as a host does, then lets a tick carry it into the editor.
  void SetFromHost(int paramIdx, double plain);
  // Host informs of one parameter, as plain values.
  std::vector<double> HostInforms(int paramIdx);
  void ClearRecords();

  // The pointer arrives over (x, y) a while after the last gesture.
  void Approach(float x, float y);
  // Sets GUI Scale as a default preset would, before the editor opens.
  void SetGUIScale(double scale)
  {
    mPlugin->GetParam(kGUI_scale)->Set(scale);
    mPlugin->mGUIScale = scale;
  }
  // A vertical drag from (x, y) by dy editor pixels (negative is up), in one movement.
  void Drag(float x, float y, float dy, iplug::igraphics::IMouseMod mod = {});

private:
  std::unique_ptr<iplug::testing::HostHarness> mHost;
  ObservedPlugin* mPlugin;
  const KnobKeyMap* mKeys;
};

// Opens the plug-in menu a while after the last click and picks one of its items.
void PickPluginMenuItem(EditorSession& s, int item);

// The open message box's lines, or none.
std::vector<std::string> MessageBoxLines(EditorSession& s);

// The directory the suite writes its PNGs to (created), from OMB_RENDER_DIR.
std::string RenderDir(const std::string& suite);
