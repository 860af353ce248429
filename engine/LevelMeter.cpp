#include "engine/LevelMeter.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/simd/BiquadPair.h"

namespace
{
enum EBallisticState : int32_t
{
  kFollowing = 0,
  kHolding = 1,
  kReleasing = 2
};

// A NaN or infinity from upstream would stick in the running sums and the filters until the next
// reset; the meter hears it as silence instead. A finite sample so large that its square overflows
// would do the same: it is metered at a level whose squares and window sums stay finite.
double Sanitize(double v)
{
  constexpr double kLoudest = 1e100;
  return std::isfinite(v) ? std::clamp(v, -kLoudest, kLoudest) : 0.0;
}

bool IsLoudness(int algorithm) { return algorithm == kAlgLoudnessMomentary || algorithm == kAlgLoudnessShortTerm; }

// Block loops publish and feed the envelope once per piece of this many samples.
constexpr int kPiece = 256;

simd::BiquadLane ToLane(const Biquad::Section& s) { return {s.b0, s.b1, s.b2, s.a1, s.a2, s.x1, s.x2, s.y1, s.y2}; }

Biquad::Section FromLane(const simd::BiquadLane& s) { return {s.b0, s.b1, s.b2, s.a1, s.a2, s.x1, s.x2, s.y1, s.y2}; }
} // namespace

LevelMeter::LevelMeter()
{
  Configure(0.0, 0.3, 0.0, 0.3, 0.0, 44100.0, kAlgMeanSquare, 0.0);
  mEnvelope = LevelEnvelope{};
}

void LevelMeter::SetMeterType(int meterType, double sampleRate)
{
  LevelMeterSetup setup = LevelMeterSetup::ForMeterType(meterType, sampleRate);
  Apply(setup);
}

void LevelMeter::Configure(double window, double attack, double hold, double release, double offset,
                           double sampleRate, int algorithm, double preDelay)
{
  LevelMeterSetup setup =
    LevelMeterSetup::ForConfigure(window, attack, hold, release, offset, sampleRate, algorithm, preDelay);
  Apply(setup);
}

void LevelMeter::Apply(LevelMeterSetup& s) noexcept
{
  mAlgorithm = s.mAlgorithm;
  mBallistics.attackCoef = s.mAttackCoef;
  mBallistics.releaseCoef = s.mReleaseCoef;
  mBallistics.holdSamples = s.mHoldSamples;
  mOffsetGain.store(s.mOffsetGain, std::memory_order_relaxed);
  mShelfL = s.mShelf;
  mShelfR = s.mShelf;
  mHighPassL = s.mHighPass;
  mHighPassR = s.mHighPass;
  mVu = s.mVu;
  if (s.mHasFastVu)
    mFastVu = s.mFastVu;
  // The setup's windows and lines are fresh (zeroed); the old ones go back to
  // the caller to be freed later.
  std::swap(mMeanSquare, s.mMeanSquare);
  std::swap(mMeanAbs, s.mMeanAbs);
  std::swap(mPreDelayL, s.mPreDelayL);
  std::swap(mPreDelayR, s.mPreDelayR);

  mBallistics.state = kFollowing;
  mBallistics.level = 0.0;
  mBallistics.max = 0.0;
  mLevel.store(0.0, std::memory_order_relaxed);
  mLevelMaxShown.store(0.0, std::memory_order_relaxed);
  mLoudness.mean = 0.0;
  mLoudness.level = 0.0;

  if (s.mSetsEnvelope)
  {
    mEnvelope.Clear();
    mEnvelope.mAttackCoef = s.mEnvAttackCoef;
    mEnvelope.mReleaseCoef = s.mEnvReleaseCoef;
    mEnvelope.mHoldSamples = s.mEnvHoldSamples;
  }
}

void LevelMeter::Reset() noexcept
{
  mBallistics.state = kFollowing;
  mBallistics.level = 0.0;
  mBallistics.max = 0.0;
  mLevel.store(0.0, std::memory_order_relaxed);
  mLevelMaxShown.store(0.0, std::memory_order_relaxed);
  mShelfL.Reset();
  mHighPassL.Reset();
  mShelfR.Reset();
  mHighPassR.Reset();
  mMeanSquare.Clear();
  mMeanAbs.Clear();
  mVu.Reset();
  mLoudness.mean = 0.0;
  mLoudness.level = 0.0;
}

double LevelMeter::Measure(double left, double right, int channels) noexcept
{
  const bool leftOnly = channels == 1 || channels == 3;
  const bool rightOnly = channels == 2 || channels == 4;

  switch (mAlgorithm)
  {
    case kAlgMeanSquare:
      mMeanSquare.Process(rightOnly ? 0.0 : left, leftOnly ? 0.0 : right);
      return std::sqrt(mMeanSquare.GetMean());
    case kAlgRms:
      mMeanSquare.Process(rightOnly ? right : left, leftOnly ? left : right);
      return std::sqrt(mMeanSquare.GetMean());
    case kAlgLoudnessMomentary:
    case kAlgLoudnessShortTerm:
    {
      // A side the selector leaves out is summed as 0 whatever its filters give: skip them.
      if (!rightOnly)
        left = mHighPassL.Process(mShelfL.Process(left + 1e-25) + 1e-25);
      if (!leftOnly)
        right = mHighPassR.Process(mShelfR.Process(right + 1e-25) + 1e-25);
      mMeanSquare.Process(rightOnly ? 0.0 : left, leftOnly ? 0.0 : right);
      return Loudness();
    }
    case kAlgVu:
      mVu.Process(rightOnly ? right : left, leftOnly ? left : right);
      return mVu.GetValue();
    case kAlgMeanAbs:
      mMeanAbs.Process((std::fabs(rightOnly ? right : left) + std::fabs(leftOnly ? left : right)) * 0.5);
      return mMeanAbs.GetMean() * 3.141592653589793 * 0.5;
    case kAlgPeak:
      return std::max(rightOnly ? 0.0 : std::fabs(left), leftOnly ? 0.0 : std::fabs(right));
    case kAlgFastVu:
      mFastVu.Process(rightOnly ? right : left, leftOnly ? left : right);
      return mFastVu.GetValue();
    default:
      return 0.0;
  }
}

double LevelMeter::Loudness() noexcept { return mLoudness.Of(mMeanSquare.GetMean()); }

inline double LevelMeter::LoudnessCache::Of(double m) noexcept
{
  if (m != mean)
  {
    mean = m;
    // A mean of 0 (nothing published yet) gives ln 0 = -inf and a level of 0.
    const double lufs = std::log(m) * 4.342944819 - 0.691;
    level = std::exp(lufs / dbFactor);
  }
  return level;
}

double LevelMeter::Step(double left, double right, int channels) noexcept
{
  left = Sanitize(left);
  right = Sanitize(right);
  if (mPreDelayL.GetDelay() != 0)
    left = mPreDelayL.Process(left);
  if (mPreDelayR.GetDelay() != 0)
    right = mPreDelayR.Process(right);
  return mBallistics.Follow(Measure(left, right, channels));
}

void LevelMeter::Process(double left, double right, int channels) noexcept
{
  Step(left, right, channels);
  Publish();
}

inline double LevelMeter::Ballistics::Follow(double e) noexcept
{
  // A value that is not finite never reaches the level, its maximum or the envelope: it reads as
  // silence.
  if (!std::isfinite(e))
    e = 0.0;
  if (e > level)
  {
    state = kFollowing;
    level = (level - e) * attackCoef + e;
  }
  else
  {
    if (state == kFollowing)
    {
      holdCounter = 0;
      state = kHolding;
    }
    if (state == kHolding && ++holdCounter > holdSamples)
      state = kReleasing;
    if (state == kReleasing)
      level = (level - e) * releaseCoef + e;
  }
  max = std::max(max, level);
  return level;
}

void LevelMeter::Publish() noexcept
{
  mLevel.store(mBallistics.level, std::memory_order_relaxed);
  mLevelMaxShown.store(mBallistics.max, std::memory_order_relaxed);
}

void LevelMeter::ProcessBlock(const double* left, const double* right, int n, int channels) noexcept
{
  const double offset = mOffsetGain.load(std::memory_order_relaxed);
  // Each sample's ballistic level, for the envelope after the piece; published once per piece.
  double level[kPiece];
  if (!IsLoudness(mAlgorithm))
  {
    for (int pos = 0; pos < n; pos += kPiece)
    {
      const int m = std::min(kPiece, n - pos);
      for (int i = 0; i < m; ++i)
        level[i] = Step(left[pos + i], right[pos + i], channels);
      Publish();
      mEnvelope.ProcessBlock(level, m, offset);
    }
    return;
  }

  LevelMeter* self = this;
  LoudnessBlocks(&self, &left, &right, &channels, 1, n);
}

void LevelMeter::ProcessBlockPair(LevelMeter& a, const double* aLeft, const double* aRight, int aChannels,
                                  LevelMeter& b, const double* bLeft, const double* bRight, int bChannels,
                                  int n) noexcept
{
  if (!IsLoudness(a.mAlgorithm) || !IsLoudness(b.mAlgorithm))
  {
    a.ProcessBlock(aLeft, aRight, n, aChannels);
    b.ProcessBlock(bLeft, bRight, n, bChannels);
    return;
  }
  LevelMeter* meters[2] = {&a, &b};
  const double* lefts[2] = {aLeft, bLeft};
  const double* rights[2] = {aRight, bRight};
  const int channels[2] = {aChannels, bChannels};
  LoudnessBlocks(meters, lefts, rights, channels, 2, n);
}

void LevelMeter::LoudnessInput(const double* left, const double* right, int m, double* l, double* r) noexcept
{
  for (int i = 0; i < m; ++i)
  {
    l[i] = Sanitize(left[i]);
    r[i] = Sanitize(right[i]);
  }
  if (mPreDelayL.GetDelay() != 0)
    for (int i = 0; i < m; ++i)
      l[i] = mPreDelayL.Process(l[i]);
  if (mPreDelayR.GetDelay() != 0)
    for (int i = 0; i < m; ++i)
      r[i] = mPreDelayR.Process(r[i]);
}

void LevelMeter::LoudnessOutput(const double* l, const double* r, int m, int channels, double offset) noexcept
{
  const bool leftOnly = channels == 1 || channels == 3;
  const bool rightOnly = channels == 2 || channels == 4;
  double level[kPiece];
  Ballistics b = mBallistics;
  LoudnessCache loudness = mLoudness;
  SlidingWindow::Cursor window = mMeanSquare.Window().Begin();
  for (int i = 0; i < m; ++i)
  {
    window.Push(mMeanSquare.Square(rightOnly ? 0.0 : l[i], leftOnly ? 0.0 : r[i]));
    level[i] = b.Follow(loudness.Of(window.mean));
  }
  mMeanSquare.Window().End(window);
  mLoudness = loudness;
  mBallistics = b;
  Publish();
  mEnvelope.ProcessBlock(level, m, offset);
}

// Loudness: Process's steps one at a time over pieces of the block, so each filter recursion runs
// in a short loop of its own; every sample sees the same operations in the same order. The
// recursions of the sides that count (of one or two meters) run two at a time in vector lanes,
// where they overlap.
void LevelMeter::LoudnessBlocks(LevelMeter* const* meters, const double* const* lefts,
                                const double* const* rights, const int* channels, int count, int n) noexcept
{
  struct Lane
  {
    Biquad* shelf;
    Biquad* highPass;
    double* x;
  };
  double buf[2][2][kPiece];
  double offset[2];
  Lane lanes[4];
  int laneCount = 0;
  for (int k = 0; k < count; ++k)
  {
    LevelMeter& mt = *meters[k];
    offset[k] = mt.mOffsetGain.load(std::memory_order_relaxed);
    // A side the selector leaves out is summed as 0 whatever its filters give: skip them.
    if (channels[k] != 2 && channels[k] != 4)
      lanes[laneCount++] = {&mt.mShelfL, &mt.mHighPassL, buf[k][0]};
    if (channels[k] != 1 && channels[k] != 3)
      lanes[laneCount++] = {&mt.mShelfR, &mt.mHighPassR, buf[k][1]};
  }
  const simd::BiquadPairFn pair = simd::biquadPairKernel();
  for (int pos = 0; pos < n; pos += kPiece)
  {
    const int m = std::min(kPiece, n - pos);
    for (int k = 0; k < count; ++k)
      meters[k]->LoudnessInput(lefts[k] + pos, rights[k] + pos, m, buf[k][0], buf[k][1]);
    int lane = 0;
    for (; lane + 1 < laneCount; lane += 2)
    {
      Lane& p = lanes[lane];
      Lane& q = lanes[lane + 1];
      simd::BiquadLane s[4] = {ToLane(p.shelf->Load()), ToLane(p.highPass->Load()), ToLane(q.shelf->Load()),
                               ToLane(q.highPass->Load())};
      pair(s, p.x, q.x, m);
      p.shelf->Store(FromLane(s[0]));
      p.highPass->Store(FromLane(s[1]));
      q.shelf->Store(FromLane(s[2]));
      q.highPass->Store(FromLane(s[3]));
    }
    if (lane < laneCount)
    {
      Lane& p = lanes[lane];
      Biquad::Section shelf = p.shelf->Load(), highPass = p.highPass->Load();
      for (int i = 0; i < m; ++i)
        p.x[i] = highPass.Step(shelf.Step(p.x[i] + 1e-25) + 1e-25);
      p.shelf->Store(shelf);
      p.highPass->Store(highPass);
    }
    for (int k = 0; k < count; ++k)
      meters[k]->LoudnessOutput(buf[k][0], buf[k][1], m, channels[k], offset[k]);
  }
}

double LevelMeter::GetHeldLevelDb() const
{
  return mDbFactor * std::log(mEnvelope.HeldValue());
}
