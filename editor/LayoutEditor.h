#pragma once

class Ombrelnogpu;
struct KnobKeyMap;

namespace iplug::igraphics
{
class IGraphics;
class IControl;
} // namespace iplug::igraphics

// The editor's graphics object: 468 x 450 editor pixels at 60 fps, at the plug-in's GUI scale,
// drawing from the library's own bitmaps and fonts.
iplug::igraphics::IGraphics* MakeEditorGraphics(Ombrelnogpu& plugin);

// What the plug-in's layout callback runs.
void LayoutEditorCallback(Ombrelnogpu& plugin, iplug::igraphics::IGraphics* graphics);

// Attaches every control once (a second call for the same graphics object does nothing) and
// records the indices the plug-in drives. The knobs take the key map of the plug-in's API, or
// the one given.
void LayoutEditor(Ombrelnogpu& plugin, iplug::igraphics::IGraphics& graphics);
void LayoutEditor(Ombrelnogpu& plugin, iplug::igraphics::IGraphics& graphics, const KnobKeyMap& keys);

// Attaches the control and returns its index: the plug-in's current graphics object's count - 1.
int AttachControlGetIndex(Ombrelnogpu& plugin, iplug::igraphics::IGraphics& graphics,
                          iplug::igraphics::IControl* control, int tag, const char* group);
