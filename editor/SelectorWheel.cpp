#include "editor/SelectorWheel.h"

#include <algorithm>
#include <cmath>

#include "platform/iplug/IPlugParameter.h"
#include "platform/iplug/graphics/IControl.h"

std::optional<double> SelectorWheelValue(const iplug::IParam& param, float d)
{
  if (!(param.GetMax() > param.GetMin()) || !std::isfinite(d)) return std::nullopt;
  // Both parts truncate toward zero, so a fraction of a notch moves nothing. Far more notches
  // than any list has are held before the conversion to int.
  const double notches = std::trunc(std::clamp(static_cast<double>(d), -1e6, 1e6));
  const double i = std::trunc(param.Value()) - notches;
  return std::clamp(param.ToNormalized(i), 0.0, 1.0);
}

void StepSelectorByWheel(iplug::igraphics::IControl& control, float d)
{
  const iplug::IParam* param = control.GetParam();
  if (!param) return;
  const std::optional<double> value = SelectorWheelValue(*param, d);
  if (!value) return;
  control.SetValue(*value);
  control.SetDirty(true);
}
