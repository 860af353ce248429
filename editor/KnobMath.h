#pragma once

namespace iplug
{
class IParam;
}

// The knob's value arithmetic, apart from the control so it can be checked on its own.
namespace knobmath
{
// The drag value after a movement of `delta` pixels along a drag extent of `extent` pixels
// (negative when up should raise the value), kept within 0..1 so a reversal answers at once.
double DragValue(double dragValue, double delta, double extent, double gearing);

// A stepped parameter's value moved toward zero to its step; others unchanged. Null, a zero
// range or a zero step leave the value as it is.
double TruncateToStep(double normalized, const iplug::IParam* param);

// The value after a wheel event of `notches` (positive away from the user). A stepped parameter
// moves exactly one step whatever the notches and the step size; others move notches * step and
// are not clamped (sending clamps).
double WheelValue(double normalized, double notches, double step, const iplug::IParam* param);

// One step of `direction` (+1 or -1) in parameter units: 3 with Ctrl, 0.1 with Shift, else 1,
// from the plain value moved to the nearest multiple of the unit.
double StepByUnits(const iplug::IParam& param, bool ctrl, bool shift, int direction);
} // namespace knobmath
