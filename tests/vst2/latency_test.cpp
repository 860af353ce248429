#include <chrono>
#include <cmath>
#include <thread>

#include "tests/vst2/Vst2Fixture.h"

namespace
{
// Waits until the host has been told of a latency through the I/O-changed call; -1 when nothing
// came within a generous guard (a missing report, not a slow one).
int32_t WaitForIOChanged(vst2host::Vst2Instance& plug)
{
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < giveUp)
  {
    const auto log = plug.Log();
    if (!log.ioChangedDelays.empty()) return log.ioChangedDelays.back();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return -1;
}

size_t PeakIndex(const std::vector<float>& x)
{
  size_t best = 0;
  for (size_t i = 1; i < x.size(); ++i)
    if (std::fabs(x[i]) > std::fabs(x[best])) best = i;
  return best;
}
} // namespace

// Reaper learns a new latency from the idle tick, which the layer runs itself while the editor
// is closed.
TEST_F(Vst2Test, LatencyReachesReaperThroughTheIdleTickWithTheEditorClosed)
{
  auto reaper = Make("REAPER");
  ASSERT_NE(reaper, nullptr);
  reaper->ClearLog();
  reaper->SetParameter(kParamOversampling, 0.5f);
  const int32_t told = WaitForIOChanged(*reaper);
  EXPECT_GT(told, 0);
  EXPECT_EQ(reaper->InitialDelay(), told);

  // Back to 1x: the host is told again, now of no latency.
  reaper->ClearLog();
  reaper->SetParameter(kParamOversampling, 0.0f);
  EXPECT_EQ(WaitForIOChanged(*reaper), 0);
  EXPECT_EQ(reaper->InitialDelay(), 0);
}

TEST_F(Vst2Test, ImpulseComesOutExactlyTheReportedLatencyLate)
{
  for (float os : {0.5f, 1.0f})
  {
    auto reaper = Make("REAPER");
    ASSERT_NE(reaper, nullptr);
    reaper->SetParameter(kParamOversampling, os);
    const int32_t delay = WaitForIOChanged(*reaper);
    ASSERT_GT(delay, 0);
    const int at = 1000;
    const auto out = reaper->Render(Impulse(8192, at));
    for (size_t c = 0; c < 2; ++c) EXPECT_EQ(PeakIndex(out[c]), static_cast<size_t>(at + delay)) << os << " ch" << c;
  }
}

TEST_F(Vst2Test, HostBypassAtTwiceOversamplingIsDelayedByItsLatency)
{
  auto reaper = Make("REAPER");
  ASSERT_NE(reaper, nullptr);
  reaper->SetParameter(kParamOversampling, 0.5f);
  const size_t delay = static_cast<size_t>(WaitForIOChanged(*reaper));
  ASSERT_GT(delay, 0u);
  reaper->SetBypass(true);
  const auto in = Impulse(4096, 100);
  const auto out = reaper->Render(in);
  for (size_t c = 0; c < 2; ++c)
    for (size_t i = 0; i < in[c].size(); ++i)
      ASSERT_EQ(out[c][i], i >= delay ? in[c][i - delay] : 0.0f) << c << ":" << i;
}
