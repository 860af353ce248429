#include "plugin/Ombrelnogpu.h"

#include "platform/iplug/graphics/IGraphics.h"

// What the plug-in core asks of the editor. The editor's controls are laid out by the editor
// itself; with no controls attached there is nothing to sync or redraw.

void Ombrelnogpu::SyncEditorControls()
{
  if (!GetOpenUI()) return;
}

void Ombrelnogpu::UpdateMeterDisplay()
{
  if (!GetOpenUI()) return;
}

// The framework's box is drawn inside the editor and returns at once.
void Ombrelnogpu::ShowMessageBox(const std::string& text, const std::string& caption)
{
  if (iplug::igraphics::IGraphics* ui = EditorOpenHere())
    ui->ShowMessageBox(text.c_str(), caption.c_str(), iplug::igraphics::EMsgBoxType::OK);
}
