#include "engine/Oversampler.h"

#include <cmath>

#include "engine/ChannelBuffers.h"


namespace
{
constexpr int kFactors[Oversampler::kNumFactors] = {1, 2, 4, 8, 16, 32, 64, 128, 256};
} // namespace

int OversamplingIndexToFactor(int index)
{
  return index >= 0 && index < Oversampler::kNumFactors ? kFactors[index] : 1;
}

int OversamplingLatencyFor(int factor, const std::array<std::atomic<int32_t>, Oversampler::kNumFactors>& latency)
{
  auto at = [&](int i) { return static_cast<int>(latency[static_cast<size_t>(i)].load(std::memory_order_relaxed)); };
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
  if (mSpareBuffers)
  {
    FreeChannelBuffers(mSpareBuffers, mBufferRows);
    mSpareBuffers = nullptr;
  }
}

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

void Oversampler::Init(int factor, int maxFactor, double sampleRate, int blockSize, int upChannels,
                       int downChannels, int bufferRows)
{
  if (maxFactor > 256) return;
  // A rate or block size no host can run at leaves the set-up as it was.
  if (!(sampleRate > 0.0) || !std::isfinite(sampleRate) || blockSize < 1 || maxFactor < 1) return;

  const bool rebuild = blockSize != mBlockSize || std::trunc(sampleRate) != std::trunc(mSampleRate);
  if (rebuild)
  {
    // The spare rows are freed with the row count they were made with.
    FreeAll();
    mMaxFactor = maxFactor;
    mSampleRate = sampleRate;
    mUpChannels = upChannels;
    mDownChannels = downChannels;
    mBufferRows = bufferRows;
    mBlockSize = blockSize;
    mUpLength = blockSize;
    mDownLength = maxFactor * blockSize;

    mUpInputs.resize(static_cast<size_t>(upChannels));
    mDownInputs.resize(static_cast<size_t>(downChannels));
    mDownInputPtrs.assign(static_cast<size_t>(downChannels), nullptr);
    for (auto& arr : mUpByFactor) arr.resize(static_cast<size_t>(upChannels));
    mUpOutputs.assign(static_cast<size_t>(upChannels), nullptr);

    for (size_t i = 0; i < static_cast<size_t>(upChannels); ++i)
    {
      mUpInputs[i].Allocate(mUpLength);
      for (int f = 0; f < kNumFactors; ++f)
      {
        const double F = kFactors[f];
        mUpByFactor[f][i] = std::make_unique<Resampler>(mSampleRate, F * mSampleRate, mUpLength);
        mUpByFactor[f][i]->clear();
      }
    }

    for (auto& arr : mDownByFactor) arr.resize(static_cast<size_t>(downChannels));
    mDownOutputs.assign(static_cast<size_t>(downChannels), nullptr);

    for (size_t i = 0; i < static_cast<size_t>(downChannels); ++i)
    {
      mDownInputs[i].Allocate(mDownLength);
      mDownInputPtrs[i] = mDownInputs[i].Data();
      for (int f = 0; f < kNumFactors; ++f)
      {
        const int F = kFactors[f];
        mDownByFactor[f][i] = std::make_unique<Resampler>(F * mSampleRate, mSampleRate, mDownLength);
        mDownByFactor[f][i]->clear();
        if (F == 1)
          mLatency[0] = 0;
        else
          // The count at the high rate, halved per doubling: up and down together at the base rate.
          mLatency[f] = MeasureDelay(*mDownByFactor[f][0]) / (F / 2);
      }
    }

    mUp = &mUpByFactor[0];
    mDown = &mDownByFactor[0];
    mSpareBuffers = AllocChannelBuffers(static_cast<uint64_t>(mDownLength), mBufferRows);
    mFactor = -1;
  }
  SetFactor(factor);
}

void Oversampler::SetFactor(int factor)
{
  if (factor == mFactor || factor > mMaxFactor) return;
  mUp = &mUpByFactor[0];
  mDown = &mDownByFactor[0];
  mFactor = factor;
  for (int f = 1; f < kNumFactors; ++f)
    if (kFactors[f] == factor)
    {
      mUp = &mUpByFactor[f];
      mDown = &mDownByFactor[f];
    }
  for (auto& arr : mUpByFactor)
    for (auto& r : arr)
      if (r) r->clear();
  for (auto& arr : mDownByFactor)
    for (auto& r : arr)
      if (r) r->clear();
}
