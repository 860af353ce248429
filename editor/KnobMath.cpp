/*
 * Pure arithmetic on normalized knob values; the stepped paths convert to plain units through the
 * parameter's min, range and step, then back.
 */
#include "editor/KnobMath.h"

#include <algorithm>
#include <cmath>

#include "platform/iplug/IPlugParameter.h"

namespace knobmath
{
namespace
{
bool HasUsableStep(const iplug::IParam* param)
{
  // A stepped parameter with a zero step or zero range takes the unstepped path, which keeps the
  // divisions below away from zero.
  return param && param->GetStepped() && param->GetStep() > 0.0 && param->GetRange() > 0.0;
}
} // namespace

double DragValue(double dragValue, double delta, double extent, double gearing)
{
  // A zero extent or gearing would divide by zero, so the value stays.
  if (extent == 0.0 || gearing == 0.0) return dragValue;
  return std::clamp(dragValue + delta / extent / gearing, 0.0, 1.0);
}

double TruncateToStep(double normalized, const iplug::IParam* param)
{
  if (!HasUsableStep(param)) return normalized;
  const double min = param->GetMin();
  const double range = param->GetRange();
  const double plain = min + range * normalized;
  // Example: min 0, range 10, step 0.5, normalized 0.37 gives plain 3.7 and fmod 0.2, so 3.5,
  // which is 0.35.
  return (plain - std::fmod(plain, param->GetStep()) - min) / range;
}

double WheelValue(double normalized, double notches, double step, const iplug::IParam* param)
{
  if (!HasUsableStep(param) || notches == 0.0) return normalized + notches * step;
  const double min = param->GetMin();
  const double range = param->GetRange();
  const double s = param->GetStep();
  double plain = min + range * normalized + (notches > 0.0 ? s : -s);
  plain = std::clamp(plain, min, param->GetMax());
  const double perStep = 1.0 / s;
  // Rounds to a multiple of the step counted from zero, not from min; e.g. min 0, max 10, step 1,
  // normalized 0.5 and +2 notches give 6, so 0.6.
  plain = std::round(plain * perStep) / perStep;
  return (plain - min) / range;
}

double StepByUnits(const iplug::IParam& param, bool ctrl, bool shift, int direction)
{
  const double unit = ctrl ? 3.0 : (shift ? 0.1 : 1.0);
  // Ctrl beats Shift; e.g. with Ctrl a value of 4 rounds to 3, then steps to 6 before Constrain.
  double plain = std::round(param.Value() * (1.0 / unit)) / (1.0 / unit);
  plain += direction * unit;
  return param.ToNormalized(param.Constrain(plain));
}
} // namespace knobmath
