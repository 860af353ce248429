#pragma once

#include <cmath>
#include <memory>
#include <vector>

#include "PluginFixture.h"

// One hosted instance with its engine set up for a rate, block size and oversampling choice; the
// mirrors are set directly and pushed into the engine the way the parameter handler does.
class Chain
{
public:
  explicit Chain(double rate = 48000.0, int block = 64, int osMode = 0) : mHost(MakeHostedPlugin()), mBlock(block)
  {
    SetUp(rate, block, osMode);
  }

  Ombrelnogpu& P() { return PluginOf(*mHost); }
  iplug::testing::HostHarness& Host() { return *mHost; }

  void SetUp(double rate, int block, int osMode)
  {
    Ombrelnogpu& p = P();
    mBlock = block;
    p.SetSampleRate(rate);
    p.SetBlockSize(block);
    p.mLastSampleRate = rate;
    p.mLastBlockSize = block;
    p.mOSMode = osMode;
    p.InitDsp();
  }

  // Classic saturation at odd 100: sin(pi/2 x), no random draws.
  void ClassicSaturation(int placement = 0)
  {
    Ombrelnogpu& p = P();
    p.mSatOn = 1;
    p.mSatProcMode = placement;
    p.mSatMode = 3;
    p.mSatDriveOdd = 100.0;
    p.UpdateSaturationParams();
  }

  void Saturation(int mode, double even, double odd, int stages)
  {
    Ombrelnogpu& p = P();
    p.mSatOn = 1;
    p.mSatMode = mode;
    p.mSatDriveEven = even;
    p.mSatDriveOdd = odd;
    p.mSatStages = stages;
    p.UpdateSaturationParams();
  }

  void ClipCeiling(double db)
  {
    P().mClipCeiling = db;
    P().SetupClippers();
  }

  struct Out
  {
    std::vector<double> l, r;
  };

  Out Run(const std::vector<double>& inL, const std::vector<double>& inR, int block = 0)
  {
    Out out;
    mHost->Process(inL, inR, out.l, out.r, block > 0 ? block : mBlock);
    return out;
  }
  Out Run(const std::vector<double>& in, int block = 0) { return Run(in, in, block); }

private:
  std::unique_ptr<iplug::testing::HostHarness> mHost;
  int mBlock;
};

inline double SineShaper(double x) { return std::sin(3.141592653589793 / 2.0 * std::fmax(-1.0, std::fmin(x, 1.0))); }

inline std::vector<double> Ramp(int n, double from, double to)
{
  std::vector<double> v(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) v[static_cast<size_t>(i)] = from + (to - from) * i / (n - 1);
  return v;
}
