/*
 * Generates two seconds of stereo test audio at a given rate for the render tool. MakeTestSignal
 * maps a kind name to a TestSignal, and Read writes interleaved frames from the position the
 * object keeps. Successive calls therefore continue where the last one stopped, and they return 0
 * once the length is used up.
 */
#include "tools/render/TestSignal.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace render
{
namespace
{
constexpr double kTwoPi = 6.283185307179586;
constexpr double kSeconds = 2.0;

enum class Kind
{
  kSine,
  kSweep,
  kNoise,
};

class TestSignal : public AudioSource
{
public:
  // The sweep's top frequency stays below 0.45 of the rate: at 48000 Hz that is 21600, capped to
  // 20000; at 22050 Hz it is 9922.5.
  TestSignal(Kind kind, double rate)
    : mKind(kind), mRate(rate), mFrames(static_cast<int64_t>(kSeconds * rate)),
      mTopHz(std::min(20000.0, 0.45 * rate))
  {
  }

  int Channels() const override { return 2; }
  double Rate() const override { return mRate; }
  int64_t Frames() const override { return mFrames; }

  int64_t Read(double* interleaved, int64_t frames) override
  {
    // Clamped to what is left: at 48000 Hz the length is 96000 frames, so a request for 512 with
    // 100 left yields 100.
    const int64_t n = std::min(frames, mFrames - mPos);
    for (int64_t i = 0; i < n; ++i, ++mPos)
    {
      double* frame = interleaved + 2 * i;
      const double t = static_cast<double>(mPos) / mRate;
      switch (mKind)
      {
      case Kind::kSine:
      {
        // The level rises linearly from 0.1 at the start to 0.95 at t = 2 s.
        const double amp = 0.1 + 0.85 * t / kSeconds;
        frame[0] = amp * std::sin(kTwoPi * 440.0 * t);
        frame[1] = amp * std::sin(kTwoPi * 660.0 * t);
        break;
      }
      case Kind::kSweep:
      {
        // Phase of an exponential sweep from 20 Hz to the top frequency over the whole length.
        const double k = std::log(mTopHz / 20.0) / kSeconds;
        // This is the integral of 20·exp(k·t), so the frequency is 20 Hz at t = 0 and
        // 20·exp(log(top/20)) = top at t = kSeconds.
        const double phase = kTwoPi * 20.0 * (std::exp(k * t) - 1.0) / k;
        frame[0] = frame[1] = 0.5 * std::sin(phase);
        break;
      }
      case Kind::kNoise:
        frame[0] = mNoise(mRandom);
        frame[1] = mNoise(mRandom);
        break;
      }
    }
    return n;
  }

private:
  Kind mKind;
  double mRate;
  int64_t mFrames;
  double mTopHz;
  int64_t mPos = 0;
  // A fixed seed makes the noise identical on every run.
  std::mt19937 mRandom{12345};
  std::uniform_real_distribution<double> mNoise{-0.5, 0.5};
};
} // namespace

std::unique_ptr<AudioSource> MakeTestSignal(const std::string& kind, double rate)
{
  if (kind == "sine") return std::make_unique<TestSignal>(Kind::kSine, rate);
  if (kind == "sweep") return std::make_unique<TestSignal>(Kind::kSweep, rate);
  if (kind == "noise") return std::make_unique<TestSignal>(Kind::kNoise, rate);
  // Kinds match case-sensitively, so "Sine" yields null.
  return nullptr;
}
} // namespace render
