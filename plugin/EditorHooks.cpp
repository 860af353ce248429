/*
 * Connects the editor to the plug-in: the factories create and lay out its graphics, and mUIOpen
 * records whether the editor window is open.
 */
#include "plugin/Ombrelnogpu.h"

#include "editor/LayoutEditor.h"
#include "platform/iplug/graphics/IGraphics.h"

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

// Returns nullptr until the editor reports ready.
iplug::igraphics::IGraphics* Ombrelnogpu::GetOpenUI() const { return IsEditorReady() ? GetUI() : nullptr; }
