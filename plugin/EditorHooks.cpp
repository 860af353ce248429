#include "plugin/Ombrelnogpu.h"

#include "editor/LayoutEditor.h"

void Ombrelnogpu::InstallEditorFactories()
{
  mMakeGraphicsFunc = [this] { return MakeEditorGraphics(*this); };
  mLayoutFunc = [this](iplug::igraphics::IGraphics* graphics) { LayoutEditorCallback(*this, graphics); };
}

void Ombrelnogpu::OnEditorOpen()
{
  PluginFormatBase::OnEditorOpen();
  mUIOpen = true;
}

void Ombrelnogpu::OnEditorClose() { mUIOpen = false; }

iplug::IGraphics* Ombrelnogpu::GetOpenUI() const { return IsEditorReady() ? GetUI() : nullptr; }
