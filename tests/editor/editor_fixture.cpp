/*
 * Implements the editor test fixture. ObservedPlugin records each parameter change under a mutex
 * before passing it to the plug-in, and EditorSession owns a HostHarness that in turn owns the
 * plug-in. The session opens the headless editor and feeds pointer and host input through the
 * harness. The session keeps a raw pointer to the harness-owned plug-in, which stays valid for as
 * long as the session lives. Open and ClearRecords empty both the plug-in's reports and the
 * harness's host records, so a test sees only what happens after the editor is first drawn.
 */
#include "EditorFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "editor/LayoutEditor.h"
#include "platform/iplug/graphics/IMessageBoxControl.h"
#include "platform/iplug/graphics/IPopupMenuControl.h"

// The change is recorded before the base handler runs, so any changes that the handler triggers
// appear after it in the list. An index with no IParam is recorded with the value 0.
void ObservedPlugin::OnParamChange(int paramIdx, iplug::EParamSource source, int sampleOffset)
{
  {
    const iplug::IParam* p = GetParam(paramIdx);
    std::lock_guard<std::mutex> lock(mMutex);
    mReports.push_back({paramIdx, source, p ? p->Value() : 0.0});
  }
  Ombrelnogpu::OnParamChange(paramIdx, source, sampleOffset);
}

// Returns a copy taken under the lock, so callers can iterate while other threads keep appending.
std::vector<ObservedPlugin::Report> ObservedPlugin::Reports() const
{
  std::lock_guard<std::mutex> lock(mMutex);
  return mReports;
}

// Filters that copy and keeps the order of arrival.
std::vector<double> ObservedPlugin::UIReports(int idx) const
{
  std::vector<double> out;
  for (const auto& r : Reports())
    if (r.idx == idx && r.source == iplug::kUI) out.push_back(r.plain);
  return out;
}

int ObservedPlugin::CountUI(int idx) const { return static_cast<int>(UIReports(idx).size()); }

void ObservedPlugin::ClearReports()
{
  std::lock_guard<std::mutex> lock(mMutex);
  mReports.clear();
}

EditorSession::EditorSession(const KnobKeyMap* keys, bool open) : mKeys(keys)
{
  auto plugin = std::make_unique<ObservedPlugin>();
  // The raw pointer is taken before ownership moves into the harness.
  mPlugin = plugin.get();
  mHost = std::make_unique<iplug::testing::HostHarness>(std::move(plugin));
  if (mKeys)
  {
    const KnobKeyMap* k = mKeys;
    ObservedPlugin* p = mPlugin;
    // Only the map's pointer is kept, so the map must outlive the session.
    mPlugin->mLayoutFunc = [p, k](iplug::igraphics::IGraphics* g) { LayoutEditor(*p, *g, *k); };
  }
  if (open) Open();
}

EditorSession::~EditorSession()
{
  // An editor exists only after Open, and a session built with open=false may never have called
  // it.
  if (mHost->Editor()) mHost->CloseEditor();
}

void EditorSession::Open()
{
  // ASSERT in a void function returns early, so a failed open skips the drawing and the clearing.
  ASSERT_TRUE(mHost->OpenEditor());
  mHost->DrawFrame();
  // Clearing after the first draw keeps the changes made during setup out of every count.
  ClearRecords();
}

void EditorSession::Approach(float x, float y)
{
  // Long enough after the last click that the next press is no double click.
  mHost->AdvanceTime(1.0);
  mHost->Move(x, y);
}

void EditorSession::SetFromHost(int paramIdx, double plain)
{
  // A value set on the host's side reaches the editor only at an idle tick, hence the tick.
  mHost->SetParamPlainFromHost(paramIdx, plain);
  mHost->IdleTick();
}

std::vector<double> EditorSession::HostInforms(int paramIdx)
{
  std::vector<double> out;
  const iplug::IParam* p = mPlugin->GetParam(paramIdx);
  for (const auto& inform : mHost->Host().ParamInforms())
    if (inform.idx == paramIdx) out.push_back(p->FromNormalized(inform.normalized));
  return out;
}

void EditorSession::ClearRecords()
{
  mPlugin->ClearReports();
  mHost->Host().Clear();
}

void EditorSession::Drag(float x, float y, float dy, iplug::igraphics::IMouseMod mod)
{
  // Approach first moves the clock on, so the press is never taken as a double click.
  Approach(x, y);
  mHost->Press(x, y, mod);
  mHost->Move(x, y + dy, mod);
  mHost->Release(x, y + dy, mod);
}

void PickPluginMenuItem(EditorSession& s, int item)
{
  // Advancing the clock keeps the click at (18, 16) from pairing with an earlier click. That click
  // opens the menu, and the item is then clicked at the centre of its rectangle in menu 0.
  s.Host().AdvanceTime(1.0);
  s.Host().Click(18, 16);
  const iplug::igraphics::IRECT r = s.UI().GetPopupMenuControl()->ItemRect(0, item);
  s.Host().Click(r.MW(), r.MH());
}

std::vector<std::string> MessageBoxLines(EditorSession& s)
{
  const iplug::igraphics::IMessageBoxControl* box = s.UI().GetMessageBoxControl();
  // Returns an empty list when there is no box or the box is closed.
  return box && box->IsOpen() ? box->Lines() : std::vector<std::string>{};
}

std::string RenderDir(const std::string& suite)
{
  const char* base = std::getenv("OMB_RENDER_DIR");
  // An unset or empty variable falls back to "editor-renders" under the working directory. For
  // example, base "out" and suite "menus" give out/menus.
  std::filesystem::path dir = base && *base ? base : "editor-renders";
  dir /= suite;
  // create_directories also succeeds when the directory already exists.
  std::filesystem::create_directories(dir);
  return dir.string();
}
