#pragma once

namespace iplug::igraphics
{
class IGraphics;
}

// Small setters the meter display and the control sync apply their results with. UI thread.

// Equal values do nothing; otherwise the value is set and the control redrawn, without
// triggering. A NaN never compares equal, so it is always set.
void SetControlValueIfChanged(iplug::igraphics::IGraphics& g, int idx, double value);
// The text of a read-out; the same text does nothing.
void SetReadoutText(iplug::igraphics::IGraphics& g, int idx, const char* text);
void ShowControl(iplug::igraphics::IGraphics& g, int idx, bool show);
