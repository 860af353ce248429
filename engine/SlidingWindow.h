#pragma once

#include <cstdint>
#include <memory>

// A ring of the last N values with a running sum. The mean is published only
// every (1 - overlap) * N steps and held in between; during the first pass the
// missing values count as 0.
class SlidingWindow
{
public:
  SlidingWindow() = default;
  SlidingWindow(SlidingWindow&&) noexcept = default;
  SlidingWindow& operator=(SlidingWindow&&) noexcept = default;
  SlidingWindow(const SlidingWindow&) = delete;
  SlidingWindow& operator=(const SlidingWindow&) = delete;

  // Replaces the ring with N = (int)(seconds * fs) zeros, at least one.
  void Setup(double seconds, double overlap, double fs);
  // Zeroes the ring and the running state; keeps the length and overlap.
  void Clear();

  // One step; returns true when a mean was published after the ring first filled.
  bool Push(double d)
  {
    bool ready = false;
    mSum = d + mSum;
    const double old = mRing[mPos];
    mRing[mPos] = d;
    ++mPos;
    ++mCount;
    if (mPos == mLength)
    {
      mPos = 0;
      mFilled = 1;
    }
    if (mFilled == 1)
    {
      mSum = mSum - old;
      if (mSum < 0.0) // rounding drift must not reach the root or logarithm
        mSum = 0.0;
      if (static_cast<double>(mCount) > mPublishAfter)
      {
        mCount = 0;
        mMean = mSum / mLength;
        ready = true;
      }
    }
    else if (static_cast<double>(mCount) > mPublishAfter)
    {
      mCount = 0;
      mMean = mSum / mLength;
    }
    return ready;
  }

  double GetMean() const { return mMean; }
  int32_t GetLength() const { return mLength; }
  double GetSeconds() const { return mSeconds; }
  double GetOverlap() const { return mOverlap; }

private:
  std::unique_ptr<double[]> mRing;
  double mSeconds = 0.0;
  int32_t mLength = 0;
  double mOverlap = 0.0;
  double mPublishAfter = 0.0; // (1 - overlap) * N, once rather than every step
  int32_t mPos = 0;
  double mSum = 0.0;
  double mMean = 0.0;
  int32_t mFilled = 0;
  int32_t mCount = 0;
};
