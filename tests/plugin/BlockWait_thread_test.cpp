#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "PluginFixture.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/LatencyBounds.h"

namespace
{
using Clock = std::chrono::steady_clock;

// A host's audio thread at 48 kHz in blocks of 256 frames (5.3 ms): it takes mProcessLock itself
// around each block (the block takes it again inside) and notes how long it waited for it.
class BlockThread
{
public:
  BlockThread(iplug::testing::HostHarness& host, Ombrelnogpu& plugin)
    : mThread([this, &host, &plugin] { Run(host, plugin); })
  {
  }
  ~BlockThread() { Stop(); }

  void Stop()
  {
    mStop.store(true);
    if (mThread.joinable()) mThread.join();
  }
  double LongestWaitMs() const { return static_cast<double>(mLongestWaitNs.load()) / 1e6; }
  long Blocks() const { return mBlocks.load(); }

private:
  void Run(iplug::testing::HostHarness& host, Ombrelnogpu& plugin)
  {
    std::vector<double> in(256), outL(256), outR(256);
    for (size_t i = 0; i < in.size(); ++i) in[i] = 0.5 * static_cast<double>(i % 32) / 32.0;
    while (!mStop.load())
    {
      const Clock::time_point asked = Clock::now();
      plugin.mProcessLock.lock();
      const long long waited = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - asked).count();
      host.ProcessBlock(in.data(), in.data(), outL.data(), outR.data(), 256);
      plugin.mProcessLock.unlock();
      if (waited > mLongestWaitNs.load()) mLongestWaitNs.store(waited);
      mBlocks.fetch_add(1);
      // Leave the host thread room, as the host's period does.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  std::atomic<bool> mStop{false};
  std::atomic<long long> mLongestWaitNs{0};
  std::atomic<long> mBlocks{0};
  std::thread mThread;
};

bool HoldsAnOsLock() { return os::RecursiveLock::HeldByThisThread() > 0; }

// What the block waits for is a swap of pointers and a few values, microseconds of work, and
// nothing is allocated or freed under the lock: that is checked. The wait itself is printed (a
// loaded machine's scheduler may pause the thread holding the lock for many milliseconds, a
// sanitizer's allocator stalls every thread while it unmaps the shadow of freed megabytes) and
// bounded only to catch a hang. Before the set-ups were built outside the lock, a switch of the
// oversampling made a block wait over 100 ms.
const double kHangMs = std::chrono::duration<double, std::milli>(testsupport::kHangDeadline).count();

// A host thread switches oversampling, changes the meter type and resets the processor to new
// rates and block sizes while blocks run: no block waits longer than a swap, and no thread
// allocates while it holds the lock.
TEST(BlockWait, ReconfigurationsNeverStallABlock)
{
  auto host = MakeHostedPlugin();
  Ombrelnogpu& p = PluginOf(*host);
  host->Reset(48000.0, 256);

  const testsupport::HeldAllocations heldAllocations(&HoldsAnOsLock);
  BlockThread blocks(*host, p);
  const int meterTypes[] = {kMeterVu, kMeterEbuSl, kMeterPeak, kMeterEbuMl, kMeterRms};
  const int rounds = 30;
  for (int i = 0; i < rounds; ++i)
  {
    host->SetParamPlainFromHost(kProc_oversampling, (i + 1) % 3);
    host->SetParamPlainFromHost(kMeter_mode, meterTypes[i % 5]);
    host->Reset(i % 2 == 0 ? 96000.0 : 44100.0, (i / 2) % 2 == 0 ? 4096 : 256);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  blocks.Stop();

  std::printf("longest block wait over %d rounds of switch, meter change and reset: %.3f ms (%ld blocks)\n",
              rounds, blocks.LongestWaitMs(), blocks.Blocks());
  EXPECT_LT(blocks.LongestWaitMs(), kHangMs);
  EXPECT_GT(blocks.Blocks(), rounds);
  EXPECT_EQ(heldAllocations.Count(), 0);
  EXPECT_EQ(heldAllocations.Frees(), 0);
  EXPECT_EQ(p.mLastSampleRate, 44100.0);
  EXPECT_EQ(p.mLastBlockSize, 4096);
}

// The figure of the issue: the oversampling switch alone, with "VU" and with "EBU SL" meters.
TEST(BlockWait, OversamplingSwitchWithLongMeterWindows)
{
  for (int meterType : {kMeterVu, kMeterEbuSl})
  {
    auto host = MakeHostedPlugin();
    Ombrelnogpu& p = PluginOf(*host);
    host->Reset(48000.0, 256);
    host->SetParamPlainFromHost(kMeter_mode, meterType);

    const testsupport::HeldAllocations heldAllocations(&HoldsAnOsLock);
    BlockThread blocks(*host, p);
    for (int i = 0; i < 30; ++i)
    {
      host->SetParamPlainFromHost(kProc_oversampling, (i + 1) % 3);
      std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }
    blocks.Stop();

    std::printf("longest block wait, oversampling switch with %s meters: %.3f ms\n",
                meterType == kMeterVu ? "VU" : "EBU SL", blocks.LongestWaitMs());
    EXPECT_LT(blocks.LongestWaitMs(), kHangMs);
    EXPECT_EQ(heldAllocations.Count(), 0);
    EXPECT_EQ(heldAllocations.Frees(), 0);
  }
}
} // namespace
