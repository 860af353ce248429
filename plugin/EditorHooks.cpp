#include "plugin/Ombrelnogpu.h"

void Ombrelnogpu::OnEditorOpen()
{
  PluginFormatBase::OnEditorOpen();
  mUIOpen = true;
}

void Ombrelnogpu::OnEditorClose() { mUIOpen = false; }

iplug::IGraphics* Ombrelnogpu::GetOpenUI() const { return IsEditorReady() ? GetUI() : nullptr; }
