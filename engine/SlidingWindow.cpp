/*
 * Implements the window's set-up and the cursor's block step. Setup and SetupIdle fix the length,
 * a block length of about sqrt N and the publish interval; Clear and ResetRunning return to the
 * start of a first pass. NextBlock stores each finished block's sum, and at the wrap it rebuilds
 * the suffix sums that the next pass's Sum reads.
 */
#include "engine/SlidingWindow.h"

#include <algorithm>
#include <cmath>

void SlidingWindow::Cursor::NextBlock()
{
  blocks[block] = written;
  done += written;
  written = 0.0;
  gone = 0.0;
  if (++block == blockCount)
  {
    pos = 0;
    filled = 1;
    block = 0;
    done = 0.0;
    // Each suffix sum covers its own blocks only, so a huge value spoils none after it.
    for (int32_t j = blockCount - 1; j >= 0; --j)
      suffix[j] = blocks[j] + suffix[j + 1];
  }
  blockEnd = std::min(length, (block + 1) * blockLength);
}

void SlidingWindow::Setup(double seconds, double overlap, double fs)
{
  SetupIdle(seconds, overlap, fs);
  mRing = std::make_unique<double[]>(static_cast<size_t>(mLength));
  mBlockSums = std::make_unique<double[]>(static_cast<size_t>(2 * mBlockCount + 1));
}

void SlidingWindow::SetupIdle(double seconds, double overlap, double fs)
{
  mSeconds = seconds;
  int32_t n = static_cast<int32_t>(seconds * fs);
  if (n < 1)
    n = 1;
  mRing.reset();
  mBlockSums.reset();
  mLength = n;
  mBlockLength = static_cast<int32_t>(std::ceil(std::sqrt(static_cast<double>(n))));
  // For N = 48000, the block length is ceil(219.09) = 220 and there are 219 blocks; the last block
  // holds 40 values, which the min at each blockEnd respects.
  mBlockCount = (n + mBlockLength - 1) / mBlockLength;
  mOverlap = overlap;
  mPublishAfter = (1.0 - overlap) * mLength;
  ResetRunning();
}

void SlidingWindow::Clear()
{
  if (mRing)
    std::fill_n(mRing.get(), mLength, 0.0);
  if (mBlockSums)
    std::fill_n(mBlockSums.get(), 2 * mBlockCount + 1, 0.0);
  ResetRunning();
}

void SlidingWindow::ResetRunning()
{
  mPos = 0;
  mBlock = 0;
  mBlockEnd = std::min(mLength, mBlockLength);
  mDone = 0.0;
  mWritten = 0.0;
  mGone = 0.0;
  mMean = 0.0;
  mFilled = 0;
  mCount = 0;
}
