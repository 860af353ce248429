/*
 * Builds the editor: it creates the graphics object and, on the first layout only, loads fonts and
 * attaches the framework's text entry and popup menu. It then walks the layout table, attaching
 * one control per row and writing each recorded index into the plug-in's fields. The hidden
 * parameter rows come first, then the corner resizer and scale limits, then the rest. Finally the
 * plug-in's controls are synced and the meters drawn once.
 */
#include "editor/LayoutEditor.h"

#include <algorithm>

#include "editor/ControlFactory.h"
#include "editor/IBCornerResizerControlKS.h"
#include "editor/KnobKeyMap.h"
#include "editor/LayoutTable.h"
#include "editor/MeterDisplayApply.h"
#include "editor/TextStyles.h"
#include "platform/iplug/graphics/IGraphics.h"
#include "plugin/Ombrelnogpu.h"
#include "resources/EmbeddedResources.h"

using namespace iplug::igraphics;
using layout::ControlRow;
using layout::EMember;

namespace
{
// Rows before the corner resizer: the hidden parameter controls.
constexpr size_t kRowsBeforeResizer = 6;

void StoreIndex(Ombrelnogpu& plugin, const ControlRow& row, int idx)
{
  // Only meter rows get a slot; their meter number, 0 or 1, picks the mMeterCtrls entry.
  MeterControlIdx* meter = row.meter >= 0 ? &plugin.mMeterCtrls[static_cast<size_t>(row.meter)] : nullptr;
  switch (row.member)
  {
    case EMember::None: break;
    // Knob indices are appended in table order; the layout clears the list before the rows that
    // hold knobs.
    case EMember::Knob: plugin.mKnobControls.push_back(idx); break;
    case EMember::ClipLed: plugin.mClipLedIdx = idx; break;
    case EMember::UpdateControl: plugin.mUpdateControlIdx = idx; break;
    case EMember::MeterFace: meter->mFace = idx; break;
    case EMember::MeterOffFace: meter->mOffFace = idx; break;
    case EMember::MeterNeedle: meter->mNeedle = idx; break;
    case EMember::MeterPeakNeedle: meter->mPeakNeedle = idx; break;
    case EMember::MeterLamp: meter->mLamp = idx; break;
    case EMember::MeterHeldText: meter->mHeldText = idx; break;
    case EMember::MeterRefText: meter->mRefText = idx; break;
    case EMember::MeterMaxText: meter->mMaxText = idx; break;
  }
}

void AttachRow(Ombrelnogpu& plugin, IGraphics& g, const ControlRow& row, const KnobKeyMap& keys)
{
  // The graphics object takes ownership of the released control.
  IControl* control = MakeControl(row, plugin, g, keys).release();
  const int idx = AttachControlGetIndex(plugin, g, control, row.tag, "");
  // Tooltips are set only for rows that carry one.
  if (row.tooltip) control->SetTooltip(row.tooltip);
  StoreIndex(plugin, row, idx);
}

void AttachCornerResizer(IGraphics& g)
{
  const IBitmap bitmap = g.LoadBitmap(layout::kResizerBitmap.name, layout::kResizerBitmap.frames);
  g.AttachCornerResizer(new IBCornerResizerControlKS(g.GetBounds(), bitmap, -1, -1, kAct_guiscalefromeditor,
                                                     kAct_guiscalereset, 2),
                        EUIResizerMode::Scale, true);
}
} // namespace

IGraphics* MakeEditorGraphics(Ombrelnogpu& plugin)
{
  // The initial scale is the plug-in's stored GUI scale.
  return new IGraphics(plugin, config::kEditorWidth, config::kEditorHeight, config::kEditorFps,
                       static_cast<float>(plugin.mGUIScale.Get()), &ombrelnogpu::EmbeddedResources());
}

void LayoutEditorCallback(Ombrelnogpu& plugin, IGraphics* graphics)
{
  // A null graphics object does nothing.
  if (graphics) LayoutEditor(plugin, *graphics);
}

void LayoutEditor(Ombrelnogpu& plugin, IGraphics& graphics)
{
  LayoutEditor(plugin, graphics, KnobKeysForAPI(plugin.GetAPI()));
}

void LayoutEditor(Ombrelnogpu& plugin, IGraphics& g, const KnobKeyMap& keys)
{
  // A resize lays out again; the controls are in place then.
  if (g.NControls() > 0) return;

  g.LoadFont(kFontRoboto, "Roboto-Regular.ttf");
  g.LoadFont(kFontVerdana, "verdana.ttf");
  g.LoadFont(kFontVerdanaBold, "verdanab.ttf");
  g.AttachTextEntryControl();
  g.AttachPopupMenuControl(kDefaultLabelText, IRECT());
  g.EnableMultiTouch(false);
  // Mouse-over is on so hover events reach the controls that highlight under the pointer.
  g.EnableMouseOver(true);

  const auto& table = layout::ControlTable();
  // The first six table rows, the hidden parameter rows.
  for (size_t i = 0; i < kRowsBeforeResizer; ++i) AttachRow(plugin, g, table[i], keys);

  AttachCornerResizer(g);

  const iplug::IParam* scale = plugin.GetParam(kGUI_scale);
  const float lo = static_cast<float>(scale->GetMin());
  const float hi = static_cast<float>(scale->GetMax());
  // min and max order the limits whichever way the parameter's range runs.
  g.SetScaleConstraints(std::min(lo, hi), std::max(lo, hi));

  // Cleared so the list holds only this layout's knobs.
  plugin.mKnobControls.clear();
  for (size_t i = kRowsBeforeResizer; i < table.size(); ++i) AttachRow(plugin, g, table[i], keys);

  plugin.mLayoutDone = true;
  plugin.SyncEditorControls();
  // The first frame shows the meters as the ticks will; the next tick refreshes them, audio or not.
  ApplyMeterDisplay(plugin, g);
  plugin.mMeterRefresh.Raise();
}

int AttachControlGetIndex(Ombrelnogpu& plugin, IGraphics& graphics, IControl* control, int tag, const char* group)
{
  graphics.AttachControl(control, tag, group);
  const IGraphics* current = plugin.GetUI();
  // Counted on the plug-in's current graphics object when it has one, else on the one given; the
  // new control is taken to be the last.
  return (current ? current : &graphics)->NControls() - 1;
}
