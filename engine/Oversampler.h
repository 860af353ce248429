#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/AlignedSampleBuffer.h"
#include "platform/r8b/CDSPResampler.h"

// Factor of an oversampling choice: 0..8 give 1, 2, 4, ... 256; anything else 1.
int OversamplingIndexToFactor(int index);

// Everything running the chain at a multiple of the host rate needs: per factor up to the largest
// one (of 1 to 256) one up-resampler per channel and one down-resampler per channel, their
// aligned input buffers, and the latency of the path up and down again, measured when the
// resamplers are built.
//
// For a host that keeps running while the set-up changes, the work splits in two: what allocates
// or touches many samples (building a whole set with Init on an Oversampler of its own, resetting
// the resamplers of a factor not in use with ResetFor) runs without the processing lock; what the
// running blocks see change (Swap, SelectFactor) is pointers and a few values, under the lock.
class Oversampler
{
public:
  static constexpr int kNumFactors = 9;
  using Resampler = r8b::CDSPResampler24_44k;
  using ResamplerArray = std::vector<std::unique_ptr<Resampler>>;

  Oversampler() = default;
  ~Oversampler();
  Oversampler(const Oversampler&) = delete;
  Oversampler& operator=(const Oversampler&) = delete;

  // Rebuilds only for a new block size or a new integer sample rate, then selects the factor.
  void Init(int factor, int maxFactor, double sampleRate, int blockSize, int upChannels, int downChannels,
            int bufferRows);
  // True when Init for this rate and block size would build a new set.
  bool NeedsRebuild(double sampleRate, int blockSize) const;
  // Selects a factor's resamplers, reset; the factor in use or one above the maximum changes
  // nothing. ResetFor and then SelectFactor.
  void SetFactor(int factor);
  // True when SetFactor would take the factor.
  bool Accepts(int factor) const;
  // Resets the resamplers that the factor selects to those of a path that has run on silence:
  // cleared, then fed the latency's worth of zeros. So from the first block on the path delivers
  // as many samples as it takes, the latency late, and what the first frames lead in with is
  // kept. While blocks run, only for a factor Accepts takes: its arrays are then not the ones in
  // use (or are the factor-1 arrays, which keep no state).
  void ResetFor(int factor);
  // Points the block processing at the factor's arrays; clears nothing, allocates nothing.
  void SelectFactor(int factor);
  // Exchanges everything with another oversampler: pointers and values only.
  void Swap(Oversampler& other) noexcept;
  void FreeAll();

  // Base-rate latency of the current factor, with the +1 of some factors.
  int GetLatency() const;

  std::atomic<int32_t> mFactor{-1};
  int32_t mMaxFactor = -1;
  double mSampleRate = -1.0;
  int32_t mBlockSize = -1;
  int32_t mUpChannels = -1;
  int32_t mDownChannels = -1;
  // Rows of the spare buffer block of the set-up call; no operation reads such a block, so none
  // is allocated.
  int32_t mBufferRows = -1;
  int32_t mUpLength = -1;
  int32_t mDownLength = -1;
  std::vector<double*> mUpOutputs;
  std::vector<double*> mDownOutputs;
  std::vector<AlignedSampleBuffer> mUpInputs;
  std::vector<AlignedSampleBuffer> mDownInputs;
  std::vector<double*> mDownInputPtrs;
  ResamplerArray* mUp = nullptr;
  ResamplerArray* mDown = nullptr;
  // Only the factors up to mMaxFactor have resamplers; the arrays of larger ones stay empty.
  std::array<ResamplerArray, kNumFactors> mUpByFactor;
  std::array<ResamplerArray, kNumFactors> mDownByFactor;
  // Measured for the factors that have resamplers; 0 for the others.
  std::array<std::atomic<int32_t>, kNumFactors> mLatency{};

private:
  // Input samples the down-resampler swallows before its first output.
  static int MeasureDelay(Resampler& down);
  // Index into the per-factor arrays of the arrays a factor selects: 0 (factor 1) for a factor
  // outside the list.
  static int ArrayIndex(int factor);
};

// The reported latency for a factor, from the measured per-factor latencies (factors 1..256 in
// order); factors 8, 32, 64, 128 and 256 add one sample, any factor outside the list gives 0.
int OversamplingLatencyFor(int factor, const std::array<std::atomic<int32_t>, Oversampler::kNumFactors>& latency);
