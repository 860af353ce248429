/*
 * Ring buffer whose read position wraps at the current delay rather than at the buffer size.
 */
#include "engine/DelayLine.h"

#include <algorithm>

void DelayLine::Allocate(int32_t n)
{
  const int32_t size = n <= 0 ? 1 : n;
  mBuffer.reset();
  mBuffer = std::make_unique<double[]>(static_cast<size_t>(size));
  mSize = size;
  mDelay = size;
  mPos = 0;
}

void DelayLine::SetDelay(int32_t d)
{
  if (d != mDelay)
    mDelay = std::clamp(d, 0, mSize);
  // Shrinking the delay can leave the position past the new end, so it restarts at 0.
  if (mPos >= mDelay)
    mPos = 0;
}

double DelayLine::Process(double x)
{
  if (mDelay == 0)
    return x;
  // Reads before writing, so with a delay of 3 the output is the input from three calls earlier.
  const double out = mBuffer[mPos];
  mBuffer[mPos] = x;
  if (++mPos >= mDelay)
    mPos = 0;
  return out;
}

void DelayLine::Free()
{
  mBuffer.reset();
  mSize = 0;
  mDelay = 0;
  mPos = 0;
}
