#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>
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

// Both sides of a stereo render, left then right.
using Render = std::vector<double>;

// Two instances set up alike, the second with the first's saturators (each instance seeds the
// generator itself): one renders through the block chain, the other through the reference, both
// from the same generator state.
std::pair<Render, Render> RenderBoth(const Setting& s, const std::vector<double>& inL, const std::vector<double>& inR,
                                     ReferenceSaturator::Precision precision)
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
  // The instance seeds from the clock; a reset from a fixed seed makes every run render alike.
  os::Srand(7);
  blocks.P().InitDsp();
  Chain reference(48000.0, kBlock, s.osMode);
  setUp(reference);
  reference.P().mSaturators = blocks.P().mSaturators;
  ReferenceChain ref(reference.P(), precision);

  os::Srand(99);
  Chain::Out out = blocks.Run(inL, inR);
  os::Srand(99);
  std::vector<double> refL, refR;
  ref.Run(inL, inR, refL, refR, kBlock);

  out.l.insert(out.l.end(), out.r.begin(), out.r.end());
  refL.insert(refL.end(), refR.begin(), refR.end());
  return {out.l, refL};
}

TEST(BlockChain, MatchesThePerFrameChainInEverySetting)
{
  constexpr double kBound = 1e-9;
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
        // Where they differ by more than the bound: the largest errors of both against the
        // long double evaluation.
        double blockError = 0.0, perFrameError = 0.0;
        for (int placement = 0; placement < kNumPlacements; ++placement)
          for (double fluctuation : {0.0, 20.0})
          {
            const Setting s{mode, stages, osMode, placement, fluctuation};
            const auto [block, perFrame] = RenderBoth(s, inL, inR, ReferenceSaturator::kAsBefore);
            double d = 0.0;
            std::vector<size_t> beyond;
            for (size_t i = 0; i < block.size(); ++i)
            {
              const double di = std::fabs(block[i] - perFrame[i]);
              d = std::max(d, di);
              if (di > kBound) beyond.push_back(i);
            }
            std::printf(" %8.1e", d);
            const auto where = testing::Message() << modes[mode] << " stages " << stages << " os " << osMode
                                                  << " placement " << placement << " fluctuation " << fluctuation;
            if (mode != kSatCrisp)
            {
              EXPECT_LE(d, kBound) << where;
              continue;
            }
            // Crisp's even part as the per-frame chain computed it, a quotient of two tanh, loses
            // digits where a stage input nears -1e-7; the closed form used now does not. The chain
            // is ill-conditioned at those few start-up samples (even the long double render moves
            // by about 1e-9 between optimised and sanitizer builds), so there both renders must
            // stay within 1e-8 of the long double one; the table prints how near each comes.
            if (beyond.empty()) continue;
            const Render exact = RenderBoth(s, inL, inR, ReferenceSaturator::kExtended).second;
            for (const size_t i : beyond)
            {
              const double eBlock = std::fabs(block[i] - exact[i]);
              const double ePerFrame = std::fabs(perFrame[i] - exact[i]);
              blockError = std::max(blockError, eBlock);
              perFrameError = std::max(perFrameError, ePerFrame);
              EXPECT_LE(eBlock, 1e-8) << where << " sample " << i;
              EXPECT_LE(ePerFrame, 1e-8) << where << " sample " << i;
            }
          }
        if (perFrameError > 0.0)
          std::printf("  vs long double: block %.1e, per frame %.1e", blockError, perFrameError);
        std::printf("\n");
      }
}
} // namespace
