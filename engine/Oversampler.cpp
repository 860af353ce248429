/*
 * Switches a set of per-channel resamplers between oversampling factors of 1 to 256 and reports
 * the latency each factor adds. Init builds, for every factor up to the maximum, one up-resampler
 * per up channel and one down-resampler per down channel, along with the input buffers, and
 * measures each factor's delay on the first down channel. SetFactor then only clears and primes
 * the arrays of the new factor and points mUp and mDown at them, so a switch allocates nothing.
 * Swap exchanges two whole set-ups while keeping each selection pointing into its owner's arrays.
 */
#include "engine/Oversampler.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace
{
// A factor's index in this table is its slot in mUpByFactor, mDownByFactor and mLatency;
// ArrayIndex and OversamplingLatencyFor rely on this order.
constexpr int kFactors[Oversampler::kNumFactors] = {1, 2, 4, 8, 16, 32, 64, 128, 256};
} // namespace

int OversamplingIndexToFactor(int index)
{
  // An index outside 0 to 8 falls back to no oversampling, e.g. 9 gives 1.
  return index >= 0 && index < Oversampler::kNumFactors ? kFactors[index] : 1;
}

int OversamplingLatencyFor(int factor, const std::array<std::atomic<int32_t>, Oversampler::kNumFactors>& latency)
{
  auto at = [&](int i) { return static_cast<int>(latency[static_cast<size_t>(i)].load(std::memory_order_relaxed)); };
  // Factors 8 and 32 to 256 report one sample more than their measured slot, and a factor not in
  // the table reports 0.
  switch (factor)
  {
  case 1: return at(0);
  case 2: return at(1);
  case 4: return at(2);
  case 8: return at(3) + 1;
  case 16: return at(4);
  case 32: return at(5) + 1;
  case 64: return at(6) + 1;
  case 128: return at(7) + 1;
  case 256: return at(8) + 1;
  default: return 0;
  }
}

Oversampler::~Oversampler() { FreeAll(); }

int Oversampler::GetLatency() const { return OversamplingLatencyFor(mFactor.load(std::memory_order_relaxed), mLatency); }

void Oversampler::FreeAll()
{
  for (auto& arr : mUpByFactor) arr.clear();
  for (auto& arr : mDownByFactor) arr.clear();
  mUp = mDown = nullptr;
  mUpInputs.clear();
  mDownInputs.clear();
  mDownInputPtrs.clear();
  mUpOutputs.clear();
  mDownOutputs.clear();
}

// Counts how many single zeros the down-resampler takes before it first delivers output, then
// clears it so the count leaves no state behind.
int Oversampler::MeasureDelay(Resampler& down)
{
  double zero = 0.0;
  double* out = nullptr;
  int n = 0;
  while (down.process(&zero, 1, out) == 0)
  {
    ++n;
    zero = 0.0;
  }
  down.clear();
  return n;
}

bool Oversampler::NeedsRebuild(double sampleRate, int blockSize) const
{
  // Only the block size and the whole part of the rate decide, so 48000.0 and 48000.7 reuse the
  // buffers; channel counts and maxFactor of a later call are taken only when one of these
  // changes.
  return blockSize != mBlockSize || std::trunc(sampleRate) != std::trunc(mSampleRate);
}

void Oversampler::Init(int factor, int maxFactor, double sampleRate, int blockSize, int upChannels,
                       int downChannels, int bufferRows)
{
  if (maxFactor > 256) return;
  // A rate or block size no host can run at leaves the set-up as it was.
  if (!(sampleRate > 0.0) || !std::isfinite(sampleRate) || blockSize < 1 || maxFactor < 1) return;

  if (NeedsRebuild(sampleRate, blockSize))
  {
    FreeAll();
    mMaxFactor = maxFactor;
    mSampleRate = sampleRate;
    mUpChannels = upChannels;
    mDownChannels = downChannels;
    mBufferRows = bufferRows;
    mBlockSize = blockSize;
    mUpLength = blockSize;
    // Down buffers hold a full block at the highest rate, e.g. maxFactor 8 and block 512 give 4096
    // samples.
    mDownLength = maxFactor * blockSize;
    // Resamplers only for the factors SetFactor can select: the larger ones would never run.
    int built = 0;
    while (built < kNumFactors && kFactors[built] <= maxFactor) ++built;

    mUpInputs.resize(static_cast<size_t>(upChannels));
    mDownInputs.resize(static_cast<size_t>(downChannels));
    mDownInputPtrs.assign(static_cast<size_t>(downChannels), nullptr);
    for (int f = 0; f < built; ++f) mUpByFactor[f].resize(static_cast<size_t>(upChannels));
    mUpOutputs.assign(static_cast<size_t>(upChannels), nullptr);

    for (size_t i = 0; i < static_cast<size_t>(upChannels); ++i)
    {
      mUpInputs[i].Allocate(mUpLength);
      for (int f = 0; f < built; ++f)
      {
        const double F = kFactors[f];
        mUpByFactor[f][i] = std::make_unique<Resampler>(mSampleRate, F * mSampleRate, mUpLength);
        mUpByFactor[f][i]->clear();
      }
    }

    for (int f = 0; f < built; ++f) mDownByFactor[f].resize(static_cast<size_t>(downChannels));
    mDownOutputs.assign(static_cast<size_t>(downChannels), nullptr);
    for (auto& latency : mLatency) latency = 0;

    for (size_t i = 0; i < static_cast<size_t>(downChannels); ++i)
    {
      mDownInputs[i].Allocate(mDownLength);
      mDownInputPtrs[i] = mDownInputs[i].Data();
      for (int f = 0; f < built; ++f)
      {
        const int F = kFactors[f];
        mDownByFactor[f][i] = std::make_unique<Resampler>(F * mSampleRate, mSampleRate, mDownLength);
        mDownByFactor[f][i]->clear();
        // The delay is measured on channel 0's down-resampler, so with no down channels every
        // entry stays 0; e.g. F 4 and a count of 20 give 20 / 2 = 10.
        if (F == 1)
          mLatency[0] = 0;
        else
          // The count at the high rate, halved per doubling: up and down together at the base rate.
          mLatency[f] = MeasureDelay(*mDownByFactor[f][0]) / (F / 2);
      }
    }

    mUp = &mUpByFactor[0];
    mDown = &mDownByFactor[0];
    // An impossible factor makes Accepts take the next factor, so the SetFactor below resets and
    // selects even the factor that was current before the rebuild.
    mFactor = -1;
  }
  SetFactor(factor);
}

int Oversampler::ArrayIndex(int factor)
{
  for (int f = 1; f < kNumFactors; ++f)
    if (kFactors[f] == factor) return f;
  // Factor 1 and any value not in the table map to slot 0, e.g. 3 gives 0.
  return 0;
}

// Rejecting the current factor keeps a repeated call from clearing the running resamplers.
bool Oversampler::Accepts(int factor) const { return factor != mFactor && factor <= mMaxFactor; }

void Oversampler::SetFactor(int factor)
{
  if (!Accepts(factor)) return;
  // The arrays are cleared and primed before mUp and mDown point at them.
  ResetFor(factor);
  SelectFactor(factor);
}

void Oversampler::ResetFor(int factor)
{
  const int f = ArrayIndex(factor);
  for (auto& r : mUpByFactor[f])
    if (r) r->clear();
  for (auto& r : mDownByFactor[f])
    if (r) r->clear();

  // The silence before the first block: the latency's worth of zeros through each up-resampler,
  // and what it delivers (zeros) through each down-resampler, in pieces no longer than they take.
  // The path up and down withholds exactly the latency, so the down-resamplers deliver nothing
  // yet, and from the first block on one sample per input sample.
  const int latency = OversamplingLatencyFor(factor, mLatency);
  // Factor 1, or a factor whose latency measured 0, needs no priming.
  if (latency <= 0) return;
  double zeros[64] = {};
  double* out = nullptr;
  int delivered = 0;
  for (auto& r : mUpByFactor[f])
  {
    if (!r) continue;
    // delivered restarts for each up-resampler, so the down pass uses the count of the last one
    // present.
    delivered = 0;
    for (int left = latency; left > 0;)
    {
      // Pieces are capped at 64, the size of zeros, and at the length the resampler was built for;
      // e.g. latency 150 with block 512 goes in as 64, 64 and 22.
      const int n = std::min({left, 64, static_cast<int>(mUpLength)});
      delivered += r->process(zeros, n, out);
      left -= n;
    }
  }
  for (auto& r : mDownByFactor[f])
  {
    if (!r) continue;
    for (int left = delivered; left > 0;)
    {
      const int n = std::min({left, 64, static_cast<int>(mDownLength)});
      r->process(zeros, n, out);
      left -= n;
    }
  }
}

void Oversampler::SelectFactor(int factor)
{
  const int f = ArrayIndex(factor);
  mUp = &mUpByFactor[f];
  mDown = &mDownByFactor[f];
  mFactor = factor;
}

void Oversampler::Swap(Oversampler& other) noexcept
{
  // The arrays move with their contents, so mUp and mDown must point into this object's arrays
  // afterwards: swap them as indices.
  const auto indexIn = [](const Oversampler& o, const ResamplerArray* arr) {
    for (int f = 0; f < kNumFactors; ++f)
      if (arr == &o.mUpByFactor[f] || arr == &o.mDownByFactor[f]) return f;
    return -1;
  };
  const int upHere = indexIn(*this, mUp), downHere = indexIn(*this, mDown);
  const int upThere = indexIn(other, other.mUp), downThere = indexIn(other, other.mDown);

  const int32_t factor = mFactor;
  // The atomics are exchanged by a load and a store each, not as one atomic step.
  mFactor = other.mFactor.load();
  other.mFactor = factor;
  std::swap(mMaxFactor, other.mMaxFactor);
  std::swap(mSampleRate, other.mSampleRate);
  std::swap(mBlockSize, other.mBlockSize);
  std::swap(mUpChannels, other.mUpChannels);
  std::swap(mDownChannels, other.mDownChannels);
  std::swap(mBufferRows, other.mBufferRows);
  std::swap(mUpLength, other.mUpLength);
  std::swap(mDownLength, other.mDownLength);
  mUpOutputs.swap(other.mUpOutputs);
  mDownOutputs.swap(other.mDownOutputs);
  mUpInputs.swap(other.mUpInputs);
  mDownInputs.swap(other.mDownInputs);
  mDownInputPtrs.swap(other.mDownInputPtrs);
  mUpByFactor.swap(other.mUpByFactor);
  mDownByFactor.swap(other.mDownByFactor);
  for (size_t f = 0; f < mLatency.size(); ++f)
  {
    const int32_t latency = mLatency[f];
    mLatency[f] = other.mLatency[f].load();
    other.mLatency[f] = latency;
  }
  // Each side takes the slot the other had selected, now in its own arrays, e.g. this at factor 2
  // and other at 16 leaves this pointing at slot 4.
  mUp = upThere < 0 ? nullptr : &mUpByFactor[static_cast<size_t>(upThere)];
  mDown = downThere < 0 ? nullptr : &mDownByFactor[static_cast<size_t>(downThere)];
  other.mUp = upHere < 0 ? nullptr : &other.mUpByFactor[static_cast<size_t>(upHere)];
  other.mDown = downHere < 0 ? nullptr : &other.mDownByFactor[static_cast<size_t>(downHere)];
}
