/*
 * Renders the same stereo impulse input twice with 4x oversampling, once in 512-frame blocks and
 * once in 65536-frame blocks, and checks that the outputs match from the reported latency onward.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tools/render/Renderer.h"

namespace
{
// With 4x oversampling the output does not depend on the block size: an impulse in the first of
// 65536-frame blocks comes out as in 512-frame blocks, the reported latency late.
TEST(RendererFirstBlock, LongBlocksRenderAsShortOnes)
{
  constexpr int kChannels = 2;
  // 196608 frames, which both block sizes divide exactly.
  constexpr size_t kFrames = 3 * 65536;
  constexpr size_t kImpulse = 10000;
  std::vector<double> in(kFrames * kChannels, 0.0);
  // Interleaved layout: frame 10000 holds 0.5 on both channels.
  for (int c = 0; c < kChannels; ++c) in[kImpulse * kChannels + c] = 0.5;

  std::vector<std::vector<double>> outs;
  int latency = 0;
  for (int block : {512, 65536})
  {
    render::Renderer r(48000.0, block, kChannels);
    ASSERT_TRUE(r.IsReady()) << r.Error();
    std::string error;
    ASSERT_TRUE(r.Set("OS Off/2x/4x", "4x", error)) << error;
    latency = r.Latency();
    std::vector<double> out(in.size(), 0.0);
    for (size_t at = 0; at < kFrames; at += static_cast<size_t>(block))
    {
      // Clamps the last block to the frames that remain, in case the block size does not divide
      // the total.
      const int n = static_cast<int>(std::min<size_t>(static_cast<size_t>(block), kFrames - at));
      r.Process(in.data() + at * kChannels, out.data() + at * kChannels, n);
    }
    outs.push_back(std::move(out));
  }
  ASSERT_GT(latency, 0);
  const std::vector<double>& shortBlocks = outs[0];
  const std::vector<double>& longBlocks = outs[1];
  size_t peakAt = 0;
  for (size_t i = 0; i < kFrames; ++i)
    if (std::fabs(longBlocks[i * kChannels]) > std::fabs(longBlocks[peakAt * kChannels])) peakAt = i;
  // Channel 0 must peak exactly at 10000 plus the latency, near its input height of 0.5.
  EXPECT_EQ(peakAt, kImpulse + static_cast<size_t>(latency));
  EXPECT_NEAR(longBlocks[peakAt * kChannels], 0.5, 0.05);
  // The comparison starts at sample latency × channels; samples before that index are not
  // compared.
  for (size_t i = static_cast<size_t>(latency) * kChannels; i < longBlocks.size(); ++i)
    ASSERT_NEAR(longBlocks[i], shortBlocks[i], 1e-12) << i;
}
} // namespace
