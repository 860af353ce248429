#pragma once

namespace iplug::igraphics
{
class IGraphics;
}

// Shows whether an update is available on the control at idx: 0 -> 1 when available, 1 -> 0 when
// not, each marked dirty; nothing otherwise. The value goes through the control's own setter, so
// a control that ignores values stays as it is. UI thread.
void UpdateIndicator(iplug::igraphics::IGraphics& g, int idx, bool available);
