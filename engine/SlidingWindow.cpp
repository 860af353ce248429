#include "engine/SlidingWindow.h"

#include <algorithm>

void SlidingWindow::Setup(double seconds, double overlap, double fs)
{
  SetupIdle(seconds, overlap, fs);
  mRing = std::make_unique<double[]>(static_cast<size_t>(mLength));
}

void SlidingWindow::SetupIdle(double seconds, double overlap, double fs)
{
  mSeconds = seconds;
  int32_t n = static_cast<int32_t>(seconds * fs);
  if (n < 1)
    n = 1;
  mRing.reset();
  mLength = n;
  mOverlap = overlap;
  mPublishAfter = (1.0 - overlap) * mLength;
  mPos = 0;
  mSum = 0.0;
  mMean = 0.0;
  mFilled = 0;
  mCount = 0;
}

void SlidingWindow::Clear()
{
  if (mRing)
    std::fill_n(mRing.get(), mLength, 0.0);
  mPos = 0;
  mSum = 0.0;
  mMean = 0.0;
  mFilled = 0;
  mCount = 0;
}
