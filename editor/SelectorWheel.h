#pragma once

#include <optional>

namespace iplug
{
class IParam;
}

namespace iplug::igraphics
{
class IControl;
}

// One wheel movement on a selector: d whole notches, positive away from the user, step back
// through the list. The normalized value to store, held in 0..1; none when the parameter has
// no range to step through.
std::optional<double> SelectorWheelValue(const iplug::IParam& param, float d);

// Stores that value on the control and sends it, even when it did not change. A control without
// a parameter, or one with nothing to step through, is left alone.
void StepSelectorByWheel(iplug::igraphics::IControl& control, float d);
