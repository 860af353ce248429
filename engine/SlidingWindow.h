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
  // The same shape without a ring, for a window that its meter's algorithm never pushes to: at
  // high rates a ring nobody reads is megabytes. Push must not be called on it.
  void SetupIdle(double seconds, double overlap, double fs);
  // Zeroes the ring and the running state; keeps the length and overlap.
  void Clear();

  // The running state by value, for loops of many steps: the ring's stores cannot alias it, so
  // it stays in registers. Begin, Push on the cursor, End.
  struct Cursor
  {
    double* ring;
    int32_t length;
    double publishAfter;
    int32_t pos;
    double sum;
    double mean;
    int32_t filled;
    int32_t count;

    // One step; returns true when a mean was published after the ring first filled.
    bool Push(double d)
    {
      bool ready = false;
      sum = d + sum;
      const double old = ring[pos];
      ring[pos] = d;
      ++pos;
      ++count;
      if (pos == length)
      {
        pos = 0;
        filled = 1;
      }
      if (filled == 1)
      {
        sum = sum - old;
        if (sum < 0.0) // rounding drift must not reach the root or logarithm
          sum = 0.0;
        if (static_cast<double>(count) > publishAfter)
        {
          count = 0;
          mean = sum / length;
          ready = true;
        }
      }
      else if (static_cast<double>(count) > publishAfter)
      {
        count = 0;
        mean = sum / length;
      }
      return ready;
    }
  };

  Cursor Begin() const { return {mRing.get(), mLength, mPublishAfter, mPos, mSum, mMean, mFilled, mCount}; }
  void End(const Cursor& c)
  {
    mPos = c.pos;
    mSum = c.sum;
    mMean = c.mean;
    mFilled = c.filled;
    mCount = c.count;
  }

  // One step; returns true when a mean was published after the ring first filled.
  bool Push(double d)
  {
    Cursor c = Begin();
    const bool ready = c.Push(d);
    End(c);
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
