#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <random>
#include <thread>
#include <vector>

#include "platform/formats/vst2/VstAbi.h"
#include "tests/conformance/ConformanceFixture.h"

namespace conformance
{
namespace
{
// What runs beside the audio thread, on another thread, until the audio thread is done.
struct Disturbance
{
  const char* name;
  std::function<void(vst2host::Vst2Instance& plug, std::mt19937& rng)> step;
};

// Host automation of every parameter that reconfigures the engine, and the rest at random.
void Automate(vst2host::Vst2Instance& plug, std::mt19937& rng)
{
  const int n = plug.Effect().numParams;
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  plug.SetParameter(static_cast<int>(rng() % static_cast<uint32_t>(n)), unit(rng));
  plug.SetParameter(kOversampling, static_cast<float>(rng() % 3) / 2.0f);
  plug.SetParameter(kMeterMode, static_cast<float>(rng() % 5) / 4.0f);
}

// What the editor side does without a window: reads values and texts, and the idle tick.
void ReadLikeTheEditor(vst2host::Vst2Instance& plug, std::mt19937& rng)
{
  const int idx = static_cast<int>(rng() % static_cast<uint32_t>(plug.Effect().numParams));
  (void)plug.ParamDisplay(idx);
  (void)plug.GetParameter(idx);
  plug.EditorIdle();
  std::string text = rng() % 2 ? "warm" : "crisp";
  plug.Dispatch(vst2::kEffString2Parameter, kSatMode, 0, text.data());
}

const Disturbance kDisturbances[] = {
  {"host automation", Automate},
  {"editor side", ReadLikeTheEditor},
  {"state restore",
   [](vst2host::Vst2Instance& plug, std::mt19937& rng) {
     static const std::vector<uint8_t> kChunks[2] = {[] {
                                                       auto p = Start();
                                                       return p->GetChunk(true);
                                                     }(),
                                                     [] {
                                                       auto p = Start();
                                                       Colour(*p);
                                                       Set(*p, kOversampling, "4x");
                                                       return p->GetChunk(true);
                                                     }()};
     EXPECT_EQ(plug.SetChunk(true, kChunks[rng() % 2]), 1);
   }},
};

// Blocks run on the audio thread while another thread changes parameters, restores state or acts
// as the editor; the output stays finite throughout.
TEST(ConformanceThreads, ChangesWhileBlocksRun)
{
  for (const Disturbance& d : kDisturbances)
  {
    SCOPED_TRACE(d.name);
    auto plug = Start(48000.0, 128);
    ASSERT_NE(plug, nullptr);
    Colour(*plug);
    std::atomic<bool> done{false};
    std::thread other([&] {
      std::mt19937 rng(3);
      while (!done.load())
      {
        d.step(*plug, rng);
        std::this_thread::yield();
      }
    });
    const Planar input = Tones(128, 48000.0);
    int bad = 0;
    for (int block = 0; block < 400; ++block)
    {
      const Planar out = Process(*plug, input, {128});
      for (const auto& ch : out)
        for (float v : ch) bad += std::isfinite(v) ? 0 : 1;
    }
    done = true;
    other.join();
    EXPECT_EQ(bad, 0);
  }
}

// The host stops audio, changes rate and block size and starts again, while automating from
// another thread.
TEST(ConformanceThreads, RateChangesBetweenSuspendAndResume)
{
  auto plug = Start(44100.0, 256);
  ASSERT_NE(plug, nullptr);
  Colour(*plug);
  std::atomic<bool> done{false};
  std::thread host([&] {
    std::mt19937 rng(8);
    while (!done.load())
    {
      Automate(*plug, rng);
      std::this_thread::yield();
    }
  });
  const double rates[] = {22050.0, 96000.0, 44100.0, 192000.0, 48000.0, 88200.0};
  const int blocks[] = {64, 512, 33, 256};
  int bad = 0;
  for (int round = 0; round < 12; ++round)
  {
    const double rate = rates[round % 6];
    const int block = blocks[round % 4];
    plug->Suspend();
    plug->Dispatch(vst2::kEffSetSampleRate, 0, 0, nullptr, static_cast<float>(rate));
    plug->Dispatch(vst2::kEffSetBlockSize, 0, block);
    plug->Dispatch(vst2::kEffMainsChanged, 0, vst2::kResume);
    const Planar out = Process(*plug, Tones(block * 20, rate), {block});
    for (const auto& ch : out)
      for (float v : ch) bad += std::isfinite(v) ? 0 : 1;
  }
  done = true;
  host.join();
  EXPECT_EQ(bad, 0);
}

// Instances created, used and closed on several threads at once.
TEST(ConformanceThreads, CreationFromSeveralThreads)
{
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < 10; ++i)
      {
        auto plug = Start(44100.0 + 100.0 * t, 64);
        if (!plug)
        {
          ++failures;
          continue;
        }
        plug->SetParameter(kOversampling, static_cast<float>((t + i) % 3) / 2.0f);
        const Planar out = Process(*plug, Tones(256, 44100.0), {64});
        for (float v : out[0])
          if (!std::isfinite(v)) ++failures;
        plug->Close();
      }
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(failures.load(), 0);
}
} // namespace
} // namespace conformance
