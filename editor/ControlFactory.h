#pragma once

#include <memory>

#include "editor/LayoutTable.h"

class Ombrelnogpu;
struct KnobKeyMap;

namespace iplug::igraphics
{
class IGraphics;
class IControl;
} // namespace iplug::igraphics

// Builds the control a row of the control table describes, with its bitmaps loaded.
std::unique_ptr<iplug::igraphics::IControl> MakeControl(const layout::ControlRow& row, Ombrelnogpu& plugin,
                                                        iplug::igraphics::IGraphics& graphics,
                                                        const KnobKeyMap& keys);
