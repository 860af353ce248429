#pragma once
#include <array>
#include <cmath>
#include <cstdint>

// Running values of one filter stage of the filter bank, with its output limits (+/- 6 dB).
struct FilterStageState
{
  std::array<double, 24> mValues{};
  int32_t mCount = 0;
  double mUpperLimit = std::exp(0.6907755278982);
  double mLowerLimit = -std::exp(0.6907755278982);
};
