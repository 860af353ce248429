#pragma once

#include <atomic>
#include <cstdint>

#include "engine/Biquad.h"
#include "engine/DelayLine.h"
#include "engine/LevelEnvelope.h"
#include "engine/LevelMeterSetup.h"
#include "engine/MeanAbsWindow.h"
#include "engine/MeanSquareWindow.h"
#include "engine/MeterAlgorithm.h"
#include "engine/VuBallistics.h"

// Measures a mono or stereo stream (peak, RMS, loudness or VU) and keeps a
// ballistic level, its maximum and a held level for the display.
//
// Process runs on the audio thread. A set-up replaces buffers of up to a few
// megabytes: build a LevelMeterSetup off the audio thread, swap it in with
// Apply while processing is locked out, and let the setup (now holding the old
// buffers) go out of scope after the lock is released.
class LevelMeter
{
public:
  LevelMeter();
  LevelMeter(const LevelMeter&) = delete;
  LevelMeter& operator=(const LevelMeter&) = delete;

  // Allocate and swap in one call, for callers that own the meter alone.
  void SetMeterType(int meterType, double sampleRate);
  void Configure(double window, double attack, double hold, double release, double offset,
                 double sampleRate, int algorithm, double preDelay);

  // Swaps the set-up in and resets; allocates and frees nothing. The old
  // buffers are left in setup.
  void Apply(LevelMeterSetup& setup) noexcept;

  // channels: 0 both inputs, 1 (or 3) left only, 2 (or 4) right only.
  void Process(double left, double right, int channels) noexcept;
  // Process for each of n samples, each followed by mEnvelope.Process(mOffsetGain * level).
  void ProcessBlock(const double* left, const double* right, int n, int channels) noexcept;
  // As a.ProcessBlock(aLeft, aRight, n, aChannels) and then b's, but where both measure loudness
  // their filters step side by side in vector lanes; each meter ends bit for bit as alone.
  static void ProcessBlockPair(LevelMeter& a, const double* aLeft, const double* aRight, int aChannels,
                               LevelMeter& b, const double* bLeft, const double* bRight, int bChannels,
                               int n) noexcept;
  // Clears the measurement; keeps the set-up, the delay lines and the envelope.
  void Reset() noexcept;

  // The held level in dB; minus infinity while nothing is held.
  double GetHeldLevelDb() const;

  int GetAlgorithm() const { return mAlgorithm; }
  int32_t GetHoldSamples() const { return mBallistics.holdSamples; }
  double GetAttackCoef() const { return mBallistics.attackCoef; }
  double GetReleaseCoef() const { return mBallistics.releaseCoef; }
  const MeanSquareWindow& GetMeanSquare() const { return mMeanSquare; }
  const Biquad& GetShelf() const { return mShelfL; }
  const Biquad& GetHighPass() const { return mHighPassL; }
  const VuBallistics& GetVu() const { return mVu; }

  // Published for readers on other threads.
  std::atomic<double> mLevel{0.0};
  std::atomic<double> mLevelMaxShown{0.0};
  std::atomic<double> mOffsetGain{1.0};
  double mDbFactor = 8.685889638065037;
  // Fed with mOffsetGain * mLevel after each sample by ProcessBlock.
  LevelEnvelope mEnvelope;

private:
  // The ballistic level's coefficients and state by value: block loops run a local copy in
  // registers.
  struct Ballistics
  {
    double attackCoef = 0.0;
    double releaseCoef = 0.0;
    int32_t holdSamples = 0;
    int32_t holdCounter = 0;
    int32_t state = 0;
    double level = 0.0;
    double max = 0.0;

    // The level after one measured value.
    double Follow(double e) noexcept;
  };

  // One sample measured and followed, not yet published.
  double Step(double left, double right, int channels) noexcept;
  double Measure(double left, double right, int channels) noexcept;
  // The loudness of the window's current mean.
  double Loudness() noexcept;
  // The loudness path of ProcessBlock for up to two meters at once.
  static void LoudnessBlocks(LevelMeter* const* meters, const double* const* lefts, const double* const* rights,
                             const int* channels, int count, int n) noexcept;
  // One piece of a loudness block before its filters: sanitized and delayed.
  void LoudnessInput(const double* left, const double* right, int m, double* l, double* r) noexcept;
  // One piece after its filters: window, ballistics, publication and envelope.
  void LoudnessOutput(const double* l, const double* r, int m, int channels, double offset) noexcept;
  // mLevel and mLevelMaxShown from the ballistics.
  void Publish() noexcept;

  Ballistics mBallistics;
  Biquad mShelfL;
  Biquad mHighPassL;
  Biquad mShelfR;
  Biquad mHighPassR;
  MeanSquareWindow mMeanSquare;
  VuBallistics mVu;
  MeanAbsWindow mMeanAbs;
  VuBallistics mFastVu;
  int32_t mAlgorithm = kAlgMeanSquare;
  // The loudness of the window's last mean, converted only when the mean changes (about every
  // 100 ms). By value, so block loops run a local copy.
  struct LoudnessCache
  {
    double dbFactor = 8.685889638065037;
    double mean = 0.0; // the mean behind level
    double level = 0.0;

    double Of(double m) noexcept;
  };
  LoudnessCache mLoudness;
  DelayLine mPreDelayL;
  DelayLine mPreDelayR;
};
