/*
 * Tests DelayLine: Allocate sets the size and makes it the delay, SetDelay clamps to 0..size, and
 * Process stores one sample and returns the sample from the current delay back. A line with
 * nothing allocated passes its input through. Push feeds n consecutive values from start and
 * collects the outputs.
 */
#include "engine/DelayLine.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
std::vector<double> Push(DelayLine& line, int n, double start)
{
  std::vector<double> out;
  for (int i = 0; i < n; ++i)
    out.push_back(line.Process(start + i));
  return out;
}
} // namespace

TEST(DelayLine, DelaysByExactlyTheSetDelay)
{
  DelayLine line;
  line.Allocate(8);
  line.SetDelay(3);
  // A delay of 3 gives three zeros, then the inputs in order from the first.
  EXPECT_EQ(Push(line, 6, 1.0), (std::vector<double>{0, 0, 0, 1, 2, 3}));
}

TEST(DelayLine, AllocateStartsWithTheFullSizeAsDelay)
{
  DelayLine line;
  line.Allocate(4);
  EXPECT_EQ(line.GetDelay(), 4);
  EXPECT_EQ(Push(line, 6, 1.0), (std::vector<double>{0, 0, 0, 0, 1, 2}));
}

TEST(DelayLine, ZeroPassesThrough)
{
  DelayLine unallocated;
  EXPECT_EQ(Push(unallocated, 3, 5.0), (std::vector<double>{5, 6, 7}));

  // Allocating nothing still gives one slot; delay 0 then passes through.
  DelayLine line;
  // A size of 0 is raised to one slot, with a delay of 1.
  line.Allocate(0);
  EXPECT_EQ(line.GetSize(), 1);
  EXPECT_EQ(line.GetDelay(), 1);
  EXPECT_EQ(Push(line, 2, 1.0), (std::vector<double>{0, 1}));
  line.SetDelay(0);
  EXPECT_EQ(Push(line, 2, 9.0), (std::vector<double>{9, 10}));
}

TEST(DelayLine, DelayIsClampedToTheSize)
{
  DelayLine line;
  line.Allocate(4);
  line.SetDelay(100);
  EXPECT_EQ(line.GetDelay(), 4);
  line.SetDelay(-3);
  EXPECT_EQ(line.GetDelay(), 0);
}

TEST(DelayLine, ShorteningTheDelayMidRingStaysInsideTheBuffer)
{
  // The write position is past the new delay; it must wrap, not run on.
  DelayLine line;
  line.Allocate(16);
  line.SetDelay(10);
  Push(line, 7, 1.0);
  line.SetDelay(3);
  for (int i = 0; i < 100; ++i)
    line.Process(1.0);
  // After 100 ones the line holds only ones, so three zero inputs still come out as three ones.
  EXPECT_EQ(Push(line, 3, 0.0), (std::vector<double>{1, 1, 1}));
}

TEST(DelayLine, FreeAndMoveKeepOneOwner)
{
  DelayLine a;
  a.Allocate(2);
  a.SetDelay(1);
  a.Process(42.0);
  // After the move, b returns the sample a had stored.
  DelayLine b = std::move(a);
  EXPECT_EQ(b.Process(0.0), 42.0);
  b.Free();
  // After Free, the size is 0 and Process passes its input straight through.
  EXPECT_EQ(b.GetSize(), 0);
  EXPECT_EQ(b.Process(3.0), 3.0);
}
