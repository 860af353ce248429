/*
 * Runs host automation, audio blocks and idle ticks at the same time. An audio thread processes a
 * 0.8-amplitude sine and flags any non-finite output, and an idle thread ticks. Meanwhile the main
 * thread sets every parameter to random normalised values for 40 rounds before stopping both
 * threads.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <random>
#include <thread>

#include "PluginFixture.h"

TEST(ParamChangeThreads, AutomationBlocksAndIdleTicksTogether)
{
  auto host = MakeHostedPlugin();
  host->Identify("REAPER");
  host->Reset(48000, 64);

  std::atomic<bool> stop{false};
  std::atomic<bool> sawNaN{false};
  std::thread audio([&] {
    std::vector<double> in(64), out(64);
    double phase = 0;
    while (!stop)
    {
      for (auto& s : in) s = 0.8 * std::sin(phase += 0.05);
      host->Process(in, in, out, out, 64);
      for (double s : out)
        if (!std::isfinite(s)) sawNaN = true;
    }
  });
  std::thread idle([&] {
    while (!stop) host->IdleTick();
  });
  // The fixed seed makes the sequence of automation values repeatable across runs.
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  for (int round = 0; round < 40; ++round)
    for (int idx = 0; idx < kNumParams; ++idx) host->SetParamFromHost(idx, u(rng));
  stop = true;
  audio.join();
  idle.join();
  EXPECT_FALSE(sawNaN);
}
