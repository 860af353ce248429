/*
 * Keeps a table of (value, normalized) points and maps linearly between the two coordinates.
 * AddPoint tracks the range of each coordinate, and Interpolate clamps its input to that range.
 * The two public mappings run the same search with the coordinates swapped.
 */
#include "plugin/ShapeLinearCustom.h"

#include <algorithm>

void ShapeLinearCustom::AddPoint(double value, double normalized)
{
  if (mPoints.empty())
  {
    mMinValue = mMaxValue = value;
    mMinNormalized = mMaxNormalized = normalized;
  }
  else
  {
    if (value < mMinValue) mMinValue = value;
    if (value > mMaxValue) mMaxValue = value;
    if (normalized < mMinNormalized) mMinNormalized = normalized;
    if (normalized > mMaxNormalized) mMaxNormalized = normalized;
  }
  mPoints.emplace_back(value, normalized);
}

template <class GetX, class GetY>
double ShapeLinearCustom::Interpolate(double x, double minX, double maxX, GetX getX, GetY getY) const
{
  const size_t n = mPoints.size();
  if (n == 0) return 0.0;
  if (n == 1) return getY(mPoints[0]);
  // A NaN lands on the minimum.
  const double a = (x >= minX) ? std::min(maxX, x) : minX;
  size_t d = 0;
  // d becomes the last point whose x is at or below the clamped input, capped at the second-last
  // point, so d + 1 always exists. With the VU table, -15 gives d = 1 and slope 0.01 between (-20,
  // 0.08) and (-10, 0.18), so 0.18 + 0.1 - 0.15 = 0.13.
  for (size_t i = 0; i + 1 < n; ++i)
    if (a >= getX(mPoints[i])) d = i;
  const double s = (getY(mPoints[d + 1]) - getY(mPoints[d])) / (getX(mPoints[d + 1]) - getX(mPoints[d]));
  return getY(mPoints[d + 1]) - s * getX(mPoints[d + 1]) + s * a;
}

double ShapeLinearCustom::InterpolateNormalized(double value) const
{
  return Interpolate(
    value, mMinValue, mMaxValue, [](const auto& p) { return p.first; }, [](const auto& p) { return p.second; });
}

double ShapeLinearCustom::InterpolateValue(double normalized) const
{
  return Interpolate(
    normalized, mMinNormalized, mMaxNormalized, [](const auto& p) { return p.second; },
    [](const auto& p) { return p.first; });
}
