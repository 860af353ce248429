#include "plugin/Ombrelnogpu.h"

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

void Ombrelnogpu::ShowAboutBox() {}

bool Ombrelnogpu::OpenVersionCheckPage(const char* /*pluginName*/, const char* /*version*/) { return false; }

void Ombrelnogpu::ShowMessageBox(const std::string& /*text*/, const std::string& /*caption*/) {}
