#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "engine/FilterStageState.h"
#include "platform/dspfilters/Filter.h"

// One band of the plug-in's filter bank. The bank is built and reset with the plug-in and never
// configured or run.
class FilterBand
{
public:
  static constexpr int kDesignsPerSet = 7;
  static constexpr int kNumDesigns = 2 * kDesignsPerSet;
  static constexpr int kNumStages = 16;

  FilterBand();
  ~FilterBand();
  FilterBand(const FilterBand&) = delete;
  FilterBand& operator=(const FilterBand&) = delete;

  void Reset();

  std::array<std::array<double, 6>, 3> mGroups;
  double** mScratch = nullptr;
  std::array<FilterStageState, kNumStages> mStages{};
  std::array<std::unique_ptr<Dsp::Filter>, kNumDesigns> mDesigns;
  FilterStageState mOutputStage{};
  double mGain = 0.0;
  double mFrequency = 1000.0;
  int32_t mNeedsUpdate = 0;
  int32_t mActive = 0;
  int32_t mMaxBlock = 1024;
};

// Two bands.
struct FilterBandPair
{
  FilterBand mFirst;
  FilterBand mSecond;
};

// Four band pairs; the plug-in carries twelve.
struct FilterBankSection
{
  std::array<FilterBandPair, 4> mPairs;
};
