#pragma once

class Ombrelnogpu;
namespace iplug::igraphics
{
class IGraphics;
}

// The needles, lamps, read-outs, clip LED and right faces from the engine's current state, on the
// given editor: the idle tick's refresh, and the layout's, so the first frame is already current.
// UI thread; does nothing before the layout is done.
void ApplyMeterDisplay(Ombrelnogpu& plugin, iplug::igraphics::IGraphics& ui);
