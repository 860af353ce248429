#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "ChainFixture.h"
#include "ReferenceChain.h"
#include "platform/os/Rand.h"

namespace
{
// The benchmarks' sines, then noise beyond full scale (clamps, both signs).
void Signals(std::vector<double>& l, std::vector<double>& r)
{
  constexpr int kSine = 3000, kNoise = 1500;
  uint32_t state = 12345;
  auto noise = [&state] {
    state = state * 1664525u + 1013904223u;
    return (static_cast<double>(state >> 8) / 16777216.0 - 0.5) * 2.6;
  };
  for (int i = 0; i < kSine; ++i)
  {
    l.push_back(0.9 * std::sin(0.021 * i));
    r.push_back(0.8 * std::sin(0.017 * i + 1.0));
  }
  for (int i = 0; i < kNoise; ++i)
  {
    l.push_back(noise());
    r.push_back(noise());
  }
}

struct Setting
{
  int mode, stages, osMode, placement;
  double fluctuation;
};

// Two instances set up alike, the second with the first's saturators (each instance seeds the
// generator itself): one renders through the block chain, the other through the reference, both
// from the same generator state; the largest difference of the two outputs.
double MaxDifference(const Setting& s, const std::vector<double>& inL, const std::vector<double>& inR)
{
  constexpr int kBlock = 512;
  auto setUp = [&](Chain& chain) {
    Ombrelnogpu& p = chain.P();
    p.mSatFluctuation = s.fluctuation;
    p.mSatProcMode = s.placement;
    p.mClipOn = 1;
    chain.ClipCeiling(-1.0);
    chain.Saturation(s.mode, 50.0, 50.0, s.stages);
  };
  Chain blocks(48000.0, kBlock, s.osMode);
  setUp(blocks);
  Chain reference(48000.0, kBlock, s.osMode);
  setUp(reference);
  reference.P().mSaturators = blocks.P().mSaturators;
  ReferenceChain ref(reference.P());

  os::Srand(99);
  const Chain::Out out = blocks.Run(inL, inR);
  os::Srand(99);
  std::vector<double> refL, refR;
  ref.Run(inL, inR, refL, refR, kBlock);

  double worst = 0.0;
  for (size_t i = 0; i < inL.size(); ++i)
    worst = std::max({worst, std::fabs(out.l[i] - refL[i]), std::fabs(out.r[i] - refR[i])});
  return worst;
}

TEST(BlockChain, MatchesThePerFrameChainInEverySetting)
{
  std::vector<double> inL, inR;
  Signals(inL, inR);
  const char* const modes[] = {"clean", "warm", "crisp", "classic"};
  std::printf("max |block - per frame| over mode x stages x factor, per placement (stereo left right mid side)"
              " without / with fluctuation\n");
  for (int mode = 0; mode < kNumSatModes; ++mode)
    for (int stages : {1, 5})
      for (int osMode : {0, 1, 2})
      {
        std::printf("%-7s %d %dx |", modes[mode], stages, 1 << osMode);
        for (int placement = 0; placement < kNumPlacements; ++placement)
          for (double fluctuation : {0.0, 20.0})
          {
            const double d = MaxDifference({mode, stages, osMode, placement, fluctuation}, inL, inR);
            std::printf(" %8.1e", d);
            // Crisp's even part as the per-frame chain computed it, a quotient of two tanh, loses
            // digits where a stage input nears -1e-7 (a few 1e-9 at the oversamplers' start-up);
            // the closed form used now does not.
            EXPECT_LE(d, mode == kSatCrisp ? 1e-8 : 1e-9) << modes[mode] << " stages " << stages << " os " << osMode << " placement "
                               << placement << " fluctuation " << fluctuation;
          }
        std::printf("\n");
      }
}
} // namespace
