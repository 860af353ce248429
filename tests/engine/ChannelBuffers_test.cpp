/*
 * Checks the channel buffer helpers: allocating per-channel rows, clearing the leading samples of
 * the leading channels, copying into an offset, and skipping null rows.
 */
#include "engine/ChannelBuffers.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
TEST(ChannelBuffers, ClearCopyAndFree)
{
  double** bufs = AllocChannelBuffers(8, 3);
  for (int c = 0; c < 3; ++c)
    for (int i = 0; i < 8; ++i) bufs[c][i] = c * 10 + i;

  // Zero samples or zero channels clear nothing, so the last sample keeps 27.
  ClearChannelBuffers(bufs, 0, 3);
  ClearChannelBuffers(bufs, 8, 0);
  EXPECT_EQ(bufs[2][7], 27.0);

  // Clears only the first 4 samples of the first 2 channels; channel 2 keeps 20.
  ClearChannelBuffers(bufs, 4, 2);
  EXPECT_EQ(bufs[0][3], 0.0);
  EXPECT_EQ(bufs[0][4], 4.0);
  EXPECT_EQ(bufs[1][0], 0.0);
  EXPECT_EQ(bufs[2][0], 20.0);

  std::vector<double> src = {1, 2, 3};
  // Three samples are copied to offset 5, filling indices 5–7 and leaving index 4 untouched.
  CopyChannelBuffer(src.data(), bufs[2], 3, 5);
  EXPECT_EQ(bufs[2][4], 24.0);
  EXPECT_EQ(bufs[2][5], 1.0);
  EXPECT_EQ(bufs[2][7], 3.0);

  FreeChannelBuffers(bufs, 3);
}

TEST(ChannelBuffers, NullRowsCopyNothing)
{
  std::vector<double> a = {1, 2}, b = {7, 8};
  CopyChannelBuffer(nullptr, b.data(), 2, 0);
  CopyChannelBuffer(a.data(), nullptr, 2, 0);
  EXPECT_EQ(b, (std::vector<double>{7, 8}));

  std::vector<double> c = {5, 6}, d = {0, 0};
  // The null source row is skipped and its destination kept, while the second channel still
  // copies.
  double* src[2] = {nullptr, c.data()};
  double* dst[2] = {b.data(), d.data()};
  CopyChannelBuffers(src, dst, 2, 2, 0);
  EXPECT_EQ(b, (std::vector<double>{7, 8}));
  EXPECT_EQ(d, (std::vector<double>{5, 6}));
}
} // namespace
