#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "ChainFixture.h"

namespace
{
// The parameter thread reconfigures the engine while the audio thread runs blocks: no block may
// see half a setting (classic mode switched on from odd 0 would divide by a sine of 0).
TEST(ReconfigureThread, SettingsNeverOverlapABlock)
{
  Chain chain(48000.0, 128, 0);
  Ombrelnogpu& p = chain.P();
  p.mSatOn = 1;
  p.mClipOn = 1;

  std::atomic<bool> stop{false};
  std::atomic<int> nonFinite{0};
  std::thread audio([&] {
    std::vector<double> in(128), outL(128), outR(128);
    for (size_t i = 0; i < in.size(); ++i) in[i] = 0.8 * std::sin(0.05 * static_cast<double>(i));
    while (!stop.load())
    {
      chain.Host().ProcessBlock(in.data(), in.data(), outL.data(), outR.data(), 128);
      for (size_t i = 0; i < in.size(); ++i)
        if (!std::isfinite(outL[i]) || !std::isfinite(outR[i])) nonFinite.fetch_add(1);
    }
  });

  for (int i = 0; i < 3000; ++i)
  {
    p.mSatMode = (i % 3 == 0) ? kSatWarm : kSatClassic;
    p.mSatDriveOdd = (i % 2) ? 100.0 : 0.0;
    p.mSatDriveEven = (i % 5) * 20.0;
    p.mSatStages = 1 + i % 5;
    p.UpdateSaturationParams();
    p.mClipCeiling = -0.1 * (i % 600);
    p.SetupClippers();
    if (i % 500 == 0)
    {
      p.mOSMode = (i / 500) % 3;
      p.InitDsp();
    }
  }
  stop.store(true);
  audio.join();
  EXPECT_EQ(nonFinite.load(), 0);
}
} // namespace
