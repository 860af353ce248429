#pragma once

#include <cstdint>
#include <memory>

// A ring of the last N values and their sum. The mean is published only every (1 - overlap) * N
// steps and held in between; during the first pass the missing values count as 0.
//
// The sum is not kept by adding each new value and subtracting each leaving one: after one huge
// value such a sum has lost the small values added next to it, and keeps that error for as long
// as the window runs. Instead the ring is cut into blocks of about sqrt(N) values, and the sum is
// put together from sums that never subtract:
//   the blocks completed since the position last wrapped (this pass),
//   the block being written, this pass and what is left of the last pass in it,
//   the blocks after it, as the last pass left them (suffix sums made at each wrap).
// Only the middle term subtracts, and only within one block, so a value that has left the window
// spoils the sum for at most one block length. The cost per step is two additions; a block's end
// adds a few more, and the wrap one pass over the sqrt(N) block sums: amortised over the N steps
// of a pass that is O(1 / sqrt N) per step, and the wrap's burst stays that of a short loop.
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
    // blocks[j]: block j's sum, of this pass for j < block, else of the last pass.
    // suffix[j]: the last pass's sum of blocks j and after (suffix[blockCount] = 0).
    double* blocks;
    double* suffix;
    int32_t length;
    int32_t blockLength;
    int32_t blockCount;
    double publishAfter;
    int32_t pos;
    int32_t block;
    int32_t blockEnd;
    double done;    // blocks completed this pass
    double written; // the current block, this pass
    double gone;    // the current block's values of the last pass that were overwritten
    double mean;
    int32_t filled;
    int32_t count;

    // One step; returns true when a mean was published after the ring first filled.
    bool Push(double d)
    {
      bool ready = false;
      gone += ring[pos];
      ring[pos] = d;
      written += d;
      ++pos;
      ++count;
      if (pos == blockEnd)
        NextBlock();
      if (filled == 1)
      {
        if (static_cast<double>(count) > publishAfter)
        {
          count = 0;
          mean = Sum() / length;
          ready = true;
        }
      }
      else if (static_cast<double>(count) > publishAfter)
      {
        count = 0;
        mean = Sum() / length;
      }
      return ready;
    }

    double Sum() const
    {
      const double left = blocks[block] - gone;
      const double sum = done + written + (left > 0.0 ? left : 0.0) + suffix[block + 1];
      return sum > 0.0 ? sum : 0.0; // rounding must not reach the root or logarithm below 0
    }

    void NextBlock();
  };

  Cursor Begin() const
  {
    return {mRing.get(), mBlockSums.get(), mBlockSums.get() + mBlockCount, mLength, mBlockLength, mBlockCount,
            mPublishAfter, mPos, mBlock, mBlockEnd, mDone, mWritten, mGone, mMean, mFilled, mCount};
  }
  void End(const Cursor& c)
  {
    mPos = c.pos;
    mBlock = c.block;
    mBlockEnd = c.blockEnd;
    mDone = c.done;
    mWritten = c.written;
    mGone = c.gone;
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
  int32_t GetBlockLength() const { return mBlockLength; }
  double GetSeconds() const { return mSeconds; }
  double GetOverlap() const { return mOverlap; }

private:
  // Position, block sums of this pass, mean and counters back to the start of a first pass.
  void ResetRunning();

  std::unique_ptr<double[]> mRing;
  // The cursor's blocks, then its suffix sums: 2 * mBlockCount + 1 values.
  std::unique_ptr<double[]> mBlockSums;
  double mSeconds = 0.0;
  int32_t mLength = 0;
  int32_t mBlockLength = 1;
  int32_t mBlockCount = 0;
  double mOverlap = 0.0;
  double mPublishAfter = 0.0; // (1 - overlap) * N, once rather than every step
  int32_t mPos = 0;
  int32_t mBlock = 0;
  int32_t mBlockEnd = 0;
  double mDone = 0.0;
  double mWritten = 0.0;
  double mGone = 0.0;
  double mMean = 0.0;
  int32_t mFilled = 0;
  int32_t mCount = 0;
};
