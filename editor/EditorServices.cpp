#include "plugin/Ombrelnogpu.h"

#include "platform/iplug/graphics/IGraphics.h"

// What the plug-in core asks of the editor: the about box and the version check. The control
// sync and the meter display have their own files.

// The framework's box is drawn inside the editor and returns at once.
void Ombrelnogpu::ShowMessageBox(const std::string& text, const std::string& caption)
{
  if (iplug::igraphics::IGraphics* ui = EditorOpenHere())
    ui->ShowMessageBox(text.c_str(), caption.c_str(), iplug::igraphics::EMsgBoxType::OK);
}
