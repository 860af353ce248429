#pragma once

#include <utility>
#include <vector>

#include "platform/iplug/IPlugParameter.h"

// A parameter shape given by a table of (value, normalized) points with linear interpolation
// both ways. Points are added in increasing order of both coordinates.
class ShapeLinearCustom : public iplug::IParam::Shape
{
public:
  void AddPoint(double value, double normalized);

  Shape* Clone() const override { return new ShapeLinearCustom(*this); }
  int GetDisplayType() const override { return 0; }
  double NormalizedToValue(double normalized, const iplug::IParam&) const override { return InterpolateValue(normalized); }
  double ValueToNormalized(double value, const iplug::IParam&) const override { return InterpolateNormalized(value); }

  double InterpolateNormalized(double value) const;
  double InterpolateValue(double normalized) const;

  int NPoints() const { return static_cast<int>(mPoints.size()); }

private:
  // Interpolates y at x over the table; the getters pick which coordinate is which.
  template <class GetX, class GetY>
  double Interpolate(double x, double minX, double maxX, GetX getX, GetY getY) const;

  std::vector<std::pair<double, double>> mPoints;
  double mMinValue = 0.0, mMinNormalized = 0.0, mMaxValue = 0.0, mMaxNormalized = 0.0;
};
