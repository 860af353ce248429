/*
 * Parameter definition, conversion and text handling. Every Init call funnels into InitCommon,
 * which fixes the range, step and display precision, clones the shape and constrains the default.
 * Normalized positions become plain values through the shape, and Constrain then rounds stepped
 * parameters and clamps them into range. Display texts take precedence over numbers, both when
 * showing a value and when parsing typed text.
 */
#include "platform/iplug/IPlugParameter.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace iplug
{
namespace
{
// Counts the decimals needed to show the step: it multiplies by ten until the value is whole
// within a relative tolerance, capped at 8. For example, step 0.25 goes to 2.5 and then 25, giving
// 2; step 1 gives 0.
int PrecisionFromStep(double step)
{
  int precision = 0;
  double s = std::fabs(step);
  while (precision < 8 && std::fabs(s - std::round(s)) > 1e-9 * std::max(1.0, s))
  {
    s *= 10.0;
    ++precision;
  }
  return precision;
}

std::string_view Trim(std::string_view s)
{
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) s.remove_suffix(1);
  return s;
}
} // namespace

double IParam::ShapeLinear::NormalizedToValue(double normalized, const IParam& param) const
{
  // Example: min 20, max 20000, normalized 0.5 gives 20 + 0.5 * 19980 = 10010.
  return param.GetMin() + normalized * param.GetRange();
}

double IParam::ShapeLinear::ValueToNormalized(double value, const IParam& param) const
{
  const double range = param.GetRange();
  // A zero range (min equal to max) maps every value to 0 instead of dividing by zero.
  return range > 0.0 ? (value - param.GetMin()) / range : 0.0;
}

IParam::IParam() : mShape(std::make_unique<ShapeLinear>()) {}

void IParam::InitCommon(EParamType type, const char* name, double defaultVal, double minVal, double maxVal,
                        double step, const char* label, int flags, const char* group, const Shape& shape,
                        const char* unit)
{
  mType = type;
  mName = name ? name : "";
  mLabel = label ? label : "";
  mGroup = group ? group : "";
  mUnit = unit ? unit : "";
  mMin = minVal;
  // A max below min is raised to min, so the range is never negative; a reversed range collapses
  // to the single value min.
  mMax = std::max(minVal, maxVal);
  // A non-positive step becomes 1, so Constrain never divides by zero.
  mStep = step > 0.0 ? step : 1.0;
  mFlags = flags;
  mDisplayPrecision = PrecisionFromStep(mStep);
  mShape.reset(shape.Clone());
  // Init runs after min, max and step are set, so the shape sees the final range.
  mShape->Init(*this);
  mDisplayTexts.clear();
  // The default is constrained after flags and step are set, so an out-of-range or off-step
  // default is rounded and clamped like any set.
  mDefault = Constrain(defaultVal);
  mValue.store(mDefault, std::memory_order_relaxed);
}

void IParam::InitDouble(const char* name, double defaultVal, double minVal, double maxVal, double step,
                        const char* label, int flags, const char* group, const Shape& shape, const char* unit)
{
  InitCommon(kTypeDouble, name, defaultVal, minVal, maxVal, step, label, flags, group, shape, unit);
}

void IParam::InitInt(const char* name, int defaultVal, int minVal, int maxVal, const char* label, int flags,
                     const char* group)
{
  // Integers are forced stepped with step 1, so Constrain rounds every set to a whole number.
  InitCommon(kTypeInt, name, defaultVal, minVal, maxVal, 1.0, label, flags | kFlagStepped, group, ShapeLinear(), "");
}

void IParam::InitEnum(const char* name, int defaultVal, int nEnums, const char* label, int flags, const char* group)
{
  // With nEnums of 0 or 1 the range is 0..0.
  InitCommon(kTypeEnum, name, defaultVal, 0, std::max(0, nEnums - 1), 1.0, label, flags | kFlagStepped, group,
             ShapeLinear(), "");
}

void IParam::SetDisplayText(double value, const char* text)
{
  mDisplayTexts.emplace_back(value, text ? text : "");
}

double IParam::Constrain(double value) const
{
  // Example: step 0.5 and value 1.3 give round(2.6) = 3, so 1.5, which is then clamped.
  if (mFlags & kFlagStepped) value = std::round(value / mStep) * mStep;
  return std::clamp(value, mMin, mMax);
}

void IParam::Set(double value)
{
  if (!std::isfinite(value)) return;
  mValue.store(Constrain(value), std::memory_order_relaxed);
}

void IParam::SetNormalized(double normalized)
{
  if (!std::isfinite(normalized)) return;
  Set(FromNormalized(normalized));
}

double IParam::ToNormalized(double value) const
{
  // The input is clamped first so out-of-range values map to the ends, and the result is clamped
  // again because a shape may return values outside 0..1.
  return std::clamp(mShape->ValueToNormalized(std::clamp(value, mMin, mMax), *this), 0.0, 1.0);
}

double IParam::FromNormalized(double normalized) const
{
  return Constrain(mShape->NormalizedToValue(std::clamp(normalized, 0.0, 1.0), *this));
}

const char* IParam::GetDisplayText(int index, double* value) const
{
  if (index < 0 || index >= NDisplayTexts()) return nullptr;
  if (value) *value = mDisplayTexts[index].first;
  return mDisplayTexts[index].second.c_str();
}

const std::string* IParam::FindDisplayText(double value) const
{
  for (const auto& [v, text] : mDisplayTexts)
    if (std::fabs(v - value) < 1e-9) return &text;
  return nullptr;
}

const char* IParam::GetLabelForDisplay(double value) const { return FindDisplayText(value) ? "" : mLabel.c_str(); }

std::string IParam::GetDisplay(double value) const
{
  if (const std::string* text = FindDisplayText(value)) return *text;
  if (!std::isfinite(value)) return "0";
  char buf[64];
  // Adding 0.0 turns -0.0 into +0.0, so a negative zero is shown without a minus sign.
  const auto res = std::to_chars(buf, buf + sizeof(buf), value + 0.0, std::chars_format::fixed, mDisplayPrecision);
  return std::string(buf, res.ptr);
}

bool IParam::StringToValue(const std::string& text, double& value) const
{
  const std::string_view t = Trim(text);
  // Exact text matches are tried before numbers, so a value with its own text (such as "wet")
  // parses back to its value.
  for (const auto& [v, str] : mDisplayTexts)
    if (t == str) { value = v; return true; }

  std::string_view num = t;
  // std::from_chars does not accept a leading '+', so one is stripped here.
  if (!num.empty() && num.front() == '+') num.remove_prefix(1);
  double parsed = 0.0;
  const auto res = std::from_chars(num.data(), num.data() + num.size(), parsed);
  // from_chars can parse "inf" and "nan"; these are refused.
  if (res.ec != std::errc() || !std::isfinite(parsed)) return false;
  std::string_view rest = Trim(std::string_view(res.ptr, num.data() + num.size() - res.ptr));
  // Trailing text is accepted only if it equals the label, as in "440 Hz" with label "Hz".
  if (!rest.empty() && rest != mLabel) return false;
  value = parsed;
  return true;
}
} // namespace iplug
