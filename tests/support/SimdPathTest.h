#pragma once
// Tests run once per SIMD path: a path the processor lacks is skipped, the others pinned so every
// kernel family (resampler, vector math, saturator) takes it.
#include <gtest/gtest.h>

#include <string>

#include "platform/simd/SimdPath.h"

class SimdPathTest : public testing::TestWithParam<simd::SimdPath>
{
protected:
  void SetUp() override
  {
    if (!simd::simdPathSupported(GetParam()))
      GTEST_SKIP() << "this processor lacks the path";
    simd::pinSimdPath(GetParam());
  }
  void TearDown() override { simd::unpinSimdPath(); }
};

inline std::string SimdPathName(const testing::TestParamInfo<simd::SimdPath>& info)
{
  const char* const names[] = {"Baseline", "Avx2", "Avx512"};
  return names[static_cast<int>(info.param)];
}

#define OMB_INSTANTIATE_SIMD_PATHS(Suite)                                                                             \
  INSTANTIATE_TEST_SUITE_P(Paths, Suite,                                                                              \
                           testing::Values(simd::SimdPath::Baseline, simd::SimdPath::Avx2, simd::SimdPath::Avx512), \
                           SimdPathName)
