#include "engine/LevelMeter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <mutex>
#include <thread>

#include "engine/EngineTypes.h"

namespace
{
// The audio thread: blocks of a 0.5 sine (the right channel times rightSign) under the lock.
void RunBlocks(LevelMeter& meter, std::mutex& processLock, const std::atomic<bool>& done, double rightSign)
{
  int i = 0;
  while (!done.load())
  {
    std::lock_guard<std::mutex> lock(processLock);
    for (int n = 0; n < 256; ++n, ++i)
    {
      const double x = 0.5 * std::sin(0.05 * i);
      meter.Process(x, rightSign * x, 0);
      meter.mEnvelope.Process(meter.mOffsetGain.load() * meter.mLevel.load());
    }
  }
}
} // namespace

// One thread runs blocks under the processing lock; another changes the meter
// type, building the buffers outside the lock and swapping them in under it.
TEST(LevelMeterThreads, TypeChangesWhileBlocksRun)
{
  LevelMeter meter;
  std::mutex processLock;
  std::atomic<bool> done{false};
  const double fs = 96000.0;
  {
    std::lock_guard<std::mutex> lock(processLock);
    meter.SetMeterType(kMeterPeak, fs);
  }

  std::thread audio([&] { RunBlocks(meter, processLock, done, -1.0); });

  for (int round = 0; round < 60; ++round)
  {
    LevelMeterSetup setup = LevelMeterSetup::ForMeterType(round % kNumMeterTypes, fs);
    {
      std::lock_guard<std::mutex> lock(processLock);
      meter.Apply(setup);
    }
    // setup now holds the old buffers; they are freed here, outside the lock.
  }
  done.store(true);
  audio.join();

  EXPECT_TRUE(std::isfinite(meter.mLevel.load()));
  EXPECT_TRUE(std::isfinite(meter.GetHeldLevelDb()) || meter.mEnvelope.mValue == 0.0);
}

// The editor reads the held value with no lock while the audio thread feeds the envelope, and a
// reset on a host thread clears it under the processing lock.
TEST(LevelMeterThreads, HeldValueReadWhileTheEnvelopeRuns)
{
  LevelMeter meter;
  std::mutex processLock;
  std::atomic<bool> done{false};
  meter.SetMeterType(kMeterPeak, 48000.0);

  std::thread audio([&] { RunBlocks(meter, processLock, done, 1.0); });
  std::thread host([&] {
    for (int round = 0; round < 200; ++round)
    {
      std::lock_guard<std::mutex> lock(processLock);
      meter.Reset();
      meter.mEnvelope.Clear();
    }
  });

  for (int n = 0; n < 20000; ++n)
  {
    const double held = meter.mEnvelope.Value();
    ASSERT_GE(held, 0.0);
    ASSERT_LE(held, 0.5 + 1e-9);
    const double db = meter.GetHeldLevelDb();
    ASSERT_FALSE(std::isnan(db));
  }
  host.join();
  done.store(true);
  audio.join();
}
