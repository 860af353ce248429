#include "engine/MeanAbsWindow.h"
#include "engine/MeanSquareWindow.h"

#include <gtest/gtest.h>

#include <vector>

TEST(SlidingWindow, LoudnessScheduleFirstPublishesOnStep4410)
{
  MeanSquareWindow w;
  w.Setup(0.3, 1.0 - 100.0 / 300.0, 44100.0, false);
  ASSERT_EQ(w.GetWindow().GetLength(), 13230);
  for (int step = 1; step < 4410; ++step)
  {
    w.Process(1.0, 0.0);
    ASSERT_EQ(w.GetMean(), 0.0) << "step " << step;
  }
  // First pass: the values not yet written count as 0.
  EXPECT_EQ(w.Process(1.0, 0.0), 0);
  EXPECT_DOUBLE_EQ(w.GetMean(), 4410.0 / 13230.0);

  // Published every 4410 steps; returns 1 only once the ring has filled.
  int published = 0;
  for (int step = 4411; step <= 13230; ++step)
  {
    published += w.Process(1.0, 0.0);
    if (step == 8820)
    {
      EXPECT_DOUBLE_EQ(w.GetMean(), 8820.0 / 13230.0);
    }
  }
  EXPECT_EQ(published, 1);
  EXPECT_DOUBLE_EQ(w.GetMean(), 1.0);
}

TEST(SlidingWindow, OverlapOnePublishesEveryStep)
{
  MeanSquareWindow w;
  w.Setup(0.6, 1.0, 48000.0, false);
  ASSERT_EQ(w.GetWindow().GetLength(), 28800);
  w.Process(1.0, 1.0);
  EXPECT_DOUBLE_EQ(w.GetMean(), 2.0 / 28800.0);
  w.Process(1.0, 1.0);
  EXPECT_DOUBLE_EQ(w.GetMean(), 4.0 / 28800.0);
}

TEST(SlidingWindow, SlidesAndHalves)
{
  MeanSquareWindow w;
  w.Setup(4.0, 1.0, 1.0, true); // four slots
  for (double v : {2.0, 2.0, 2.0, 2.0})
    w.Process(v, 0.0);
  EXPECT_DOUBLE_EQ(w.GetMean(), 2.0); // 4 / 2 per slot
  for (int i = 0; i < 3; ++i)
    w.Process(0.0, 0.0);
  EXPECT_DOUBLE_EQ(w.GetMean(), 0.5);
}

TEST(SlidingWindow, OverlapThreeQuartersPublishesEveryQuarterPlusOne)
{
  MeanAbsWindow w;
  w.Setup(8.0, 0.75, 1.0); // 8 slots, publish when the count passes 2
  w.Process(1.0);
  w.Process(1.0);
  EXPECT_EQ(w.GetMean(), 0.0);
  w.Process(1.0);
  EXPECT_DOUBLE_EQ(w.GetMean(), 3.0 / 8.0);
}

TEST(SlidingWindow, RoundingDriftBelowZeroIsClamped)
{
  // These values would leave an add-and-subtract running sum of one slot at -5e-18.
  MeanAbsWindow w;
  w.Setup(1.0, 1.0, 1.0);
  for (double v : {0.1, 0.1, 0.01, 0.0})
    w.Process(v);
  EXPECT_EQ(w.GetMean(), 0.0);
}

TEST(SlidingWindow, DegenerateLengthsKeepOneSlot)
{
  MeanSquareWindow w;
  w.Setup(0.0, 1.0, 48000.0, false);
  EXPECT_EQ(w.GetWindow().GetLength(), 1);
  w.Setup(1.0, 1.0, 0.0, false);
  EXPECT_EQ(w.GetWindow().GetLength(), 1);
  w.Process(3.0, 0.0);
  EXPECT_EQ(w.GetMean(), 9.0);
}

TEST(SlidingWindow, ClearKeepsTheShape)
{
  MeanSquareWindow w;
  w.Setup(2.0, 1.0, 1.0, false);
  w.Process(1.0, 0.0);
  w.Process(1.0, 0.0);
  w.Clear();
  EXPECT_EQ(w.GetMean(), 0.0);
  EXPECT_EQ(w.GetWindow().GetLength(), 2);
  w.Process(2.0, 0.0);
  EXPECT_DOUBLE_EQ(w.GetMean(), 2.0); // the old ones are gone from the ring
}

TEST(SlidingWindow, HugeValueLeavesNoTraceOnceOut)
{
  // After one huge value, the mean over the last N values is the plain mean of small ones again
  // within a block length of the huge one leaving, wherever in the ring it landed.
  struct Case
  {
    int length;
    int spikeAt;
    double spike;
  };
  const Case kCases[] = {
    {1, 0, 1e30}, {7, 3, 1e60}, {100, 0, 1e16}, {100, 57, 1e60}, {1000, 999, 1e60}, {3000, 1234, 1e60},
  };
  for (const Case& c : kCases)
  {
    SCOPED_TRACE(c.length);
    MeanAbsWindow w;
    w.Setup(static_cast<double>(c.length), 1.0, 1.0);
    const int clearFrom = c.spikeAt + c.length + w.GetWindow().GetBlockLength();
    std::vector<double> values;
    for (int i = 0; i < clearFrom + 3 * c.length; ++i)
    {
      const double v = i == c.spikeAt ? c.spike : 0.1 + 0.05 * ((i * 7) % 11);
      values.push_back(v);
      w.Process(v);
      if (i < clearFrom)
        continue;
      double sum = 0.0;
      for (int k = i - c.length + 1; k <= i; ++k)
        sum += values[static_cast<size_t>(k)];
      ASSERT_NEAR(w.GetMean(), sum / c.length, 1e-12 * sum / c.length) << "step " << i;
    }
  }
}
