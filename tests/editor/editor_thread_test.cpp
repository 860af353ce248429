/*
 * Drives the VST2 dispatcher from a host thread with random knob writes, a program set and a chunk
 * restore. Meanwhile an audio thread runs 64-sample blocks and the test thread opens, drags, ticks
 * and closes the editor four times. Afterwards, a plain write made from another thread must reach
 * control 20 after one idle tick.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <thread>
#include <vector>

#include "EditorFixture.h"
#include "platform/formats/vst2/IPlugVST2.h"

namespace
{
// Casts to IPlugVST2 to reach its AEffect, then calls the dispatcher with a float argument of 0
// and returns its result.
intptr_t Dispatch(ObservedPlugin& p, int32_t opcode, int32_t index, intptr_t value, void* ptr)
{
  vst2::AEffect* effect = static_cast<iplug::IPlugVST2&>(p).GetAEffect();
  return effect->dispatcher(effect, opcode, index, value, ptr, 0.f);
}

// A host automates knobs and restores programs and chunks while the UI thread opens, drags,
// ticks and closes the editor and an audio thread runs blocks.
TEST(EditorThreads, HostRestoresWhileTheEditorWorks)
{
  EditorSession s(nullptr, false);
  ObservedPlugin& plugin = s.Plugin();
  s.Host().Reset(48000, 64);

  void* data = nullptr;
  // The call returns the chunk size and fills data; the bytes are copied at once so every later
  // restore uses this fixed snapshot.
  const intptr_t size = Dispatch(plugin, vst2::kEffGetChunk, 1, 0, &data);
  ASSERT_GT(size, 0);
  const std::vector<char> chunk(static_cast<const char*>(data), static_cast<const char*>(data) + size);

  std::atomic<bool> stop{false};
  std::thread audio([&] {
    std::vector<double> in(64, 0.1), out(64);
    while (!stop) s.Host().Process(in, in, out, out, 64);
  });
  std::thread host([&] {
    // The fixed seed keeps the sequence of knob writes the same from run to run.
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    const int knobs[] = {kClipCeiling, kProc_inputtrim, kProc_outputtrim, kProc_mix, kSat_stages, kSat_driveodd};
    while (!stop)
    {
      for (int idx : knobs) s.Host().SetParamFromHost(idx, u(rng));
      Dispatch(plugin, vst2::kEffSetProgram, 0, 0, nullptr);
      // Each restore gets its own copy, so the dispatcher's writable pointer never reaches the
      // snapshot.
      std::vector<char> copy = chunk;
      Dispatch(plugin, vst2::kEffSetChunk, 1, static_cast<intptr_t>(copy.size()), copy.data());
    }
  });
  for (int round = 0; round < 4; ++round)
  {
    ASSERT_TRUE(s.Host().OpenEditor());
    for (int i = 0; i < 4; ++i)
    {
      s.Drag(48, 207, -6);
      s.Host().IdleTick();
      s.Host().DrawFrame();
    }
    s.Host().CloseEditor();
    s.Host().IdleTick();
  }
  stop = true;
  host.join();
  audio.join();

  ASSERT_TRUE(s.Host().OpenEditor());
  // Made on a separate, joined thread, so the value arrives off the UI thread and only the
  // following tick can bring it to control 20.
  std::thread([&] { s.Host().SetParamPlainFromHost(kProc_inputtrim, 3.0); }).join();
  s.Host().IdleTick();
  s.Host().OnUIThread([&] {
    // The control holds a normalized value, so the comparison uses the parameter's normalized
    // value rather than 3.0.
    EXPECT_DOUBLE_EQ(s.Control(20)->GetValue(), plugin.GetParam(kProc_inputtrim)->GetNormalized());
  });
  s.Host().CloseEditor();
}
} // namespace
