#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tools/render/Renderer.h"

namespace
{
// With 4x oversampling the render tool's output does not depend on its block size: an impulse in
// the first of 65536-frame blocks comes out as in 512-frame blocks, the reported latency late.
TEST(RendererFirstBlock, LongBlocksRenderAsShortOnes)
{
  render::Audio in;
  in.rate = 48000.0;
  in.channels.assign(2, std::vector<double>(3 * 65536, 0.0));
  for (auto& channel : in.channels) channel[10000] = 0.5;

  std::vector<std::vector<double>> outs;
  int latency = 0;
  for (int block : {512, 65536})
  {
    render::Renderer r(in.rate, block, 2);
    ASSERT_TRUE(r.IsReady()) << r.Error();
    std::string error;
    ASSERT_TRUE(r.Set("OS Off/2x/4x", "4x", error)) << error;
    const render::Audio out = r.Render(in);
    ASSERT_EQ(out.Frames(), in.Frames());
    latency = r.Latency();
    outs.push_back(out.channels[0]);
  }
  ASSERT_GT(latency, 0);
  const std::vector<double>& shortBlocks = outs[0];
  const std::vector<double>& longBlocks = outs[1];
  EXPECT_NEAR(longBlocks[static_cast<size_t>(10000 + latency)], 0.5, 0.05);
  double peak = 0.0;
  size_t peakAt = 0;
  for (size_t i = 0; i < longBlocks.size(); ++i)
    if (std::fabs(longBlocks[i]) > peak) peak = std::fabs(longBlocks[i]), peakAt = i;
  EXPECT_EQ(peakAt, static_cast<size_t>(10000 + latency));
  for (size_t i = static_cast<size_t>(latency); i < longBlocks.size(); ++i)
    ASSERT_NEAR(longBlocks[i], shortBlocks[i], 1e-12) << i;
}
} // namespace
