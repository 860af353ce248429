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

// Everything running the chain at a multiple of the host rate needs: per factor (1 to 256) one
// up-resampler per channel and one down-resampler per channel, their aligned input buffers, and
// the latency of the path up and down again, measured when the resamplers are built.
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
  // Selects a factor's resamplers and clears every resampler; the factor in use or one above the
  // maximum changes nothing.
  void SetFactor(int factor);
  void FreeAll();

  // Base-rate latency of the current factor, with the +1 of some factors.
  int GetLatency() const;

  std::atomic<int32_t> mFactor{-1};
  int32_t mMaxFactor = -1;
  double mSampleRate = -1.0;
  int32_t mBlockSize = -1;
  int32_t mUpChannels = -1;
  int32_t mDownChannels = -1;
  int32_t mBufferRows = -1;
  int32_t mUpLength = -1;
  int32_t mDownLength = -1;
  std::vector<double*> mUpOutputs;
  std::vector<double*> mDownOutputs;
  double** mSpareBuffers = nullptr;
  std::vector<AlignedSampleBuffer> mUpInputs;
  std::vector<AlignedSampleBuffer> mDownInputs;
  std::vector<double*> mDownInputPtrs;
  ResamplerArray* mUp = nullptr;
  ResamplerArray* mDown = nullptr;
  std::array<ResamplerArray, kNumFactors> mUpByFactor;
  std::array<ResamplerArray, kNumFactors> mDownByFactor;
  std::array<std::atomic<int32_t>, kNumFactors> mLatency{};

private:
  // Input samples the down-resampler swallows before its first output.
  static int MeasureDelay(Resampler& down);
};

// The reported latency for a factor, from the measured per-factor latencies (factors 1..256 in
// order); factors 8, 32, 64, 128 and 256 add one sample, any factor outside the list gives 0.
int OversamplingLatencyFor(int factor, const std::array<std::atomic<int32_t>, Oversampler::kNumFactors>& latency);
