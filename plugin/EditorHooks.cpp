#include "plugin/Ombrelnogpu.h"

#include "platform/iplug/graphics/IGraphics.h"

void Ombrelnogpu::OnEditorOpen()
{
  PluginFormatBase::OnEditorOpen();
  mUIOpen = true;
}

void Ombrelnogpu::OnEditorClose() { mUIOpen = false; }

iplug::igraphics::IGraphics* Ombrelnogpu::GetOpenUI() const { return IsEditorReady() ? GetUI() : nullptr; }
