/*
 * Tests that a processor chain passes its set-up to every element, runs only the active ones on a
 * block, and deletes the elements it owns when it is destroyed. It also tests a list that gives
 * indexed access in any order and deletes its items only when built as owning. GainElement records
 * its set-up, its call count and, on deletion, its gain, so the tests can observe each step.
 */
#include "engine/ProcessorChain.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Scales every sample; records its set-up and its deletion.
class GainElement : public ChainElement
{
public:
  GainElement(double gain, bool active, std::vector<double>& deleted) : mGain(gain), mActive(active), mDeleted(deleted) {}
  // The gain pushed here lets a test see which elements were deleted and in what order.
  ~GainElement() override { mDeleted.push_back(mGain); }

  void Setup(int nChannels, int blockSize, double sampleRate) override
  {
    channels = nChannels;
    block = blockSize;
    rate = sampleRate;
  }
  bool IsActive() const override { return mActive; }
  // The element loops over the channel count that Setup stored, so Setup must run first. Before
  // it, channels is 0 and nothing is written.
  void Process(double* const* in, double** out, int nFrames) override
  {
    ++calls;
    for (int c = 0; c < channels; ++c)
      for (int i = 0; i < nFrames; ++i) out[c][i] = in[c][i] * mGain;
  }

  int channels = 0, block = 0, calls = 0;
  double rate = 0.0;

private:
  double mGain;
  bool mActive;
  std::vector<double>& mDeleted;
};

TEST(ProcessorChain, RunsTheActiveElementsInOrderAndOwnsThem)
{
  std::vector<double> deleted;
  {
    ProcessorChain chain;
    auto* active = new GainElement(2.0, true, deleted);
    auto* inactive = new GainElement(3.0, false, deleted);
    chain.Add(active);
    chain.Add(inactive);
    ASSERT_EQ(chain.Count(), 2);
    chain.Setup(2, 64, 48000.0);
    for (const GainElement* e : {active, inactive})
    {
      EXPECT_EQ(e->channels, 2);
      EXPECT_EQ(e->block, 64);
      EXPECT_EQ(e->rate, 48000.0);
    }

    std::vector<double> l = {1, -2, 0.5}, r = {4, 8, -1}, outL(3), outR(3);
    double* in[2] = {l.data(), r.data()};
    double* out[2] = {outL.data(), outR.data()};
    chain.Process(in, out, 3);
    EXPECT_EQ(outL, (std::vector<double>{2, -4, 1}));
    EXPECT_EQ(outR, (std::vector<double>{8, 16, -2}));
    EXPECT_EQ(l, (std::vector<double>{1, -2, 0.5})); // the input is only read
    EXPECT_EQ(active->calls, 1);
    EXPECT_EQ(inactive->calls, 0);
    EXPECT_TRUE(deleted.empty());
  }
  // Both elements are deleted when the chain goes out of scope, in the order they were added.
  EXPECT_EQ(deleted, (std::vector<double>{2.0, 3.0}));
}

TEST(ChainList, IndexedAccessInAnyOrderAndOwnership)
{
  int items[5] = {10, 11, 12, 13, 14};
  // The list is built as non-owning, so it can hold these stack ints and Clear leaves them alone.
  ChainList<int> list(false);
  for (int& i : items) list.Append(&i);
  ASSERT_EQ(list.Count(), 5);
  // The indices come out of order and repeat, so Get must give the same item however it is
  // reached.
  for (int index : {4, 0, 3, 3, 1, 2, 4})
  {
    ASSERT_NE(list.Get(index), nullptr);
    EXPECT_EQ(*list.Get(index), 10 + index);
  }
  EXPECT_EQ(list.Get(5), nullptr);
  EXPECT_EQ(list.Get(-1), nullptr);
  list.Clear(); // not owning: the items stay
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.Get(0), nullptr);
  EXPECT_EQ(items[4], 14);
}
} // namespace
