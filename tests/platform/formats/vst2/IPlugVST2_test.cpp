#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <cstdio>
#include <functional>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

#include "platform/formats/vst2/IPlugVST2.h"
#include "platform/os/FloatControl.h"

namespace
{
// What the plug-in sent to the host, in order: opcode, index and the record's initial delay.
struct Call
{
  int32_t opcode;
  int32_t index;
  float opt;
  int32_t delay;
};
std::mutex gCallsMutex;
std::vector<Call> gCalls;

// A host that closes the plug-in inside its callback of this opcode, once.
std::atomic<int32_t> gCloseInside{-1};
// Instances destroyed: in all, and when the close inside the callback returned.
std::atomic<int> gDestroyed{0};
std::atomic<int> gDestroyedWhenCloseReturned{-1};
// Calls the host got after it closed the plug-in.
std::atomic<bool> gClosed{false};
std::atomic<int> gHeardAfterClose{0};

intptr_t RecordingHost(vst2::AEffect* effect, int32_t opcode, int32_t index, intptr_t, void* ptr, float opt)
{
  if (gClosed) ++gHeardAfterClose;
  int32_t closeHere = opcode;
  if (effect && gCloseInside.compare_exchange_strong(closeHere, -1))
  {
    effect->dispatcher(effect, vst2::kEffClose, 0, 0, nullptr, 0.0f);
    gDestroyedWhenCloseReturned = gDestroyed.load();
    gClosed = true;
  }
  if (opcode == vst2::kHostOpGetProductString && ptr)
  {
    std::strcpy(static_cast<char*>(ptr), "Test Host");
    return 1;
  }
  std::lock_guard<std::mutex> lock(gCallsMutex);
  gCalls.push_back({opcode, index, opt, effect ? effect->initialDelay : -1});
  return 0;
}

std::vector<Call> Calls()
{
  std::lock_guard<std::mutex> lock(gCallsMutex);
  return gCalls;
}

std::atomic<int> gTicks{0};

iplug::Config TestConfig()
{
  iplug::Config c;
  c.nParams = 2;
  c.nPresets = 1;
  c.channelIOStr = "1-1 2-2";
  c.plugDoesChunks = true;
  return c;
}

class TestPlug : public iplug::IPlugVST2
{
public:
  explicit TestPlug(bool throwOnChange = false)
    : IPlugVST2(iplug::InstanceInfo{reinterpret_cast<void*>(&RecordingHost)}, TestConfig()), mThrow(throwOnChange)
  {
    GetParam(0)->InitDouble("Gain", 0.0, 0.0, 1.0, 0.01);
    GetParam(1)->InitEnum("Mode", 0, 2);
  }
  ~TestPlug() override { ++gDestroyed; }
  void OnParamChange(int, iplug::EParamSource, int) override
  {
    if (latencyOnChange) SetLatency(GetLatency() + 1);
    if (mThrow) throw std::runtime_error("change refused");
  }
  void OnIdleTick() override { ++gTicks; }
  void OnProcessorReset() override { ++resets; }
  void ProcessAudioBlock(double** inputs, double** outputs, int nFrames) override
  {
    controlInBlock = os::ReadFloatControl();
    if (latencyInBlock) SetLatency(GetLatency() + 1);
    IPlugVST2::ProcessAudioBlock(inputs, outputs, nFrames);
  }
  intptr_t Dispatch(int32_t op, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr, float opt = 0.0f)
  {
    return GetAEffect()->dispatcher(GetAEffect(), op, index, value, ptr, opt);
  }

  int resets = 0;
  os::FloatControlWord controlInBlock = 0;
  bool latencyOnChange = false; // a parameter change, or a block, changes the latency
  bool latencyInBlock = false;

private:
  bool mThrow;
};

class IPlugVST2Test : public ::testing::Test
{
protected:
  void SetUp() override
  {
    std::lock_guard<std::mutex> lock(gCallsMutex);
    gCalls.clear();
  }
};
} // namespace

TEST_F(IPlugVST2Test, EditorChangesReachTheHostAsBeginAutomateEnd)
{
  TestPlug plug;
  plug.SendParameterValueFromUI(1, 1.0);
  const auto calls = Calls();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].opcode, vst2::kHostOpBeginEdit);
  EXPECT_EQ(calls[1].opcode, vst2::kHostOpAutomate);
  EXPECT_EQ(calls[1].opt, 1.0f);
  EXPECT_EQ(calls[2].opcode, vst2::kHostOpEndEdit);
  for (const Call& c : calls) EXPECT_EQ(c.index, 1);
}

TEST_F(IPlugVST2Test, LatencyIsInTheRecordBeforeTheHostIsTold)
{
  TestPlug plug;
  plug.SetLatency(77);
  const auto calls = Calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].opcode, vst2::kHostOpIOChanged);
  EXPECT_EQ(calls[0].delay, 77);
  EXPECT_EQ(plug.GetAEffect()->initialDelay, 77);
}

// The idle tick reports a new latency on its own thread while the host resets on another: the
// reset finds the value set and tells nothing more, so the host reads the record right after it.
TEST_F(IPlugVST2Test, TheRecordHoldsALatencyOnceTheFrameworkDoes)
{
  // Holds each report on its way to the host until released.
  struct HeldReports : iplug::IHostCallbacks
  {
    void InformHostOfLatency(int) override
    {
      std::unique_lock<std::mutex> lock(mutex);
      held = true;
      changed.notify_all();
      changed.wait_for(lock, std::chrono::seconds(30), [&] { return released; });
    }
    std::mutex mutex;
    std::condition_variable changed;
    bool held = false, released = false;
  } host;

  TestPlug plug;
  plug.SetHostCallbacks(&host);
  std::thread tick([&] { plug.SetLatency(108); });
  {
    std::unique_lock<std::mutex> lock(host.mutex);
    EXPECT_TRUE(host.changed.wait_for(lock, std::chrono::seconds(30), [&] { return host.held; }));
  }
  EXPECT_EQ(plug.GetLatency(), 108);
  EXPECT_EQ(std::atomic_ref<int32_t>(plug.GetAEffect()->initialDelay).load(), 108);
  {
    std::lock_guard<std::mutex> lock(host.mutex);
    host.released = true;
  }
  host.changed.notify_all();
  tick.join();
  plug.SetHostCallbacks(nullptr);
}

TEST_F(IPlugVST2Test, PresetRecallAsksTheHostToUpdateItsDisplay)
{
  TestPlug plug;
  plug.ModifyCurrentPreset("A");
  ASSERT_TRUE(plug.RestorePreset(0));
  const auto calls = Calls();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.back().opcode, vst2::kHostOpUpdateDisplay);
}

TEST_F(IPlugVST2Test, OpenIdentifiesTheHostAndStartsTheIdleTick)
{
  auto* plug = new TestPlug;
  EXPECT_EQ(plug->GetHost(), iplug::kHostUnidentifiedId);
  const int before = gTicks.load();
  plug->Dispatch(vst2::kEffOpen);
  EXPECT_EQ(plug->GetHost(), 0); // "Test Host" is no host the base class knows
  while (gTicks.load() < before + 2) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // Close stops the tick before the object goes.
  EXPECT_EQ(plug->Dispatch(vst2::kEffClose), 1);
  const int afterClose = gTicks.load();
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  EXPECT_EQ(gTicks.load(), afterClose);
}

// The object is still on the stack of the call whose callback asked for the close: it goes once
// that call has returned (also when it threw), and the host hears nothing more from it.
TEST_F(IPlugVST2Test, AHostClosingThePlugInInsideACallsCallbackClosesItOnceTheCallReturns)
{
  const struct
  {
    const char* what;
    int32_t callback;
    bool throwing;
    std::function<void(TestPlug&)> call;
  } cases[] = {
    {"the product string asked for in the open", vst2::kHostOpGetProductString, false,
     [](TestPlug& p) { p.Dispatch(vst2::kEffOpen); }},
    {"the display update of a bank restored", vst2::kHostOpUpdateDisplay, false,
     [](TestPlug& p) {
       p.Dispatch(vst2::kEffOpen);
       void* data = nullptr;
       const intptr_t size = p.Dispatch(vst2::kEffGetChunk, 0, 0, &data);
       ASSERT_GT(size, 0);
       const std::vector<char> bank(static_cast<const char*>(data), static_cast<const char*>(data) + size);
       p.Dispatch(vst2::kEffSetChunk, 0, size, const_cast<char*>(bank.data()));
     }},
    {"the latency change of a parameter set", vst2::kHostOpIOChanged, false,
     [](TestPlug& p) {
       p.latencyOnChange = true;
       p.GetAEffect()->setParameter(p.GetAEffect(), 0, 0.7f);
     }},
    {"the latency change of a parameter set that then throws", vst2::kHostOpIOChanged, true,
     [](TestPlug& p) {
       p.latencyOnChange = true;
       p.GetAEffect()->setParameter(p.GetAEffect(), 0, 0.7f);
     }},
    {"the latency change of a block", vst2::kHostOpIOChanged, false,
     [](TestPlug& p) {
       p.Dispatch(vst2::kEffSetSampleRate, 0, 0, nullptr, 48000.0f);
       p.Dispatch(vst2::kEffSetBlockSize, 0, 64);
       p.Dispatch(vst2::kEffMainsChanged, 0, 1);
       std::vector<float> in(64, 0.0f), out(64, 0.0f);
       float* ins[] = {in.data(), in.data()};
       float* outs[] = {out.data(), out.data()};
       p.latencyInBlock = true;
       p.GetAEffect()->processReplacing(p.GetAEffect(), ins, outs, 64);
     }},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.what);
    auto* plug = new TestPlug(c.throwing);
    const int destroyed = gDestroyed.load();
    gHeardAfterClose = 0;
    gCloseInside = c.callback;
    c.call(*plug);
    gClosed = false;
    EXPECT_EQ(gCloseInside.exchange(-1), -1) << "the callback never came";
    EXPECT_EQ(gDestroyedWhenCloseReturned.load(), destroyed) << "gone while the call was under way";
    EXPECT_EQ(gDestroyed.load(), destroyed + 1) << "not gone once the call returned";
    EXPECT_EQ(gHeardAfterClose.load(), 0);
  }
}

TEST_F(IPlugVST2Test, EditorIdleDoesNotTickWhileNoEditorIsOpen)
{
  TestPlug plug;
  const int before = gTicks.load();
  plug.Dispatch(vst2::kEffEditIdle);
  EXPECT_EQ(gTicks.load(), before);
}

TEST_F(IPlugVST2Test, ExceptionsStayInsideThePlugIn)
{
  TestPlug plug(true);
  vst2::AEffect* e = plug.GetAEffect();
  EXPECT_NO_THROW(e->setParameter(e, 0, 0.5f));
  EXPECT_NO_THROW(EXPECT_EQ(plug.Dispatch(vst2::kEffOpen), 0));
  EXPECT_NO_THROW(plug.Dispatch(vst2::kEffString2Parameter, 0, 0, const_cast<char*>("0.5")));
  plug.StopIdleTimer();
}

// Subnormal numbers are flushed inside every block and the host gets its own control word back,
// status flags included, from each of the three process calls.
TEST_F(IPlugVST2Test, BlocksFlushSubnormalsAndGiveTheHostItsControlWordBack)
{
  const os::FloatControlWord flush = os::FlushDenormalsBits();
  if (flush == 0) GTEST_SKIP() << "no flush-to-zero control on this processor";
  TestPlug plug;
  ASSERT_EQ(plug.Dispatch(vst2::kEffSetBlockSize, 0, 64), 1);
  vst2::AEffect* e = plug.GetAEffect();
  std::vector<float> fl(64, 0.25f), fr(64, -0.5f);
  std::vector<double> dl(64, 0.25), dr(64, -0.5);
  float* fin[2] = {fl.data(), fr.data()};
  double* din[2] = {dl.data(), dr.data()};

  const os::FloatControlWord original = os::ReadFloatControl();
  // Rounding towards zero and no flushing: a word no default leaves behind.
  const os::FloatControlWord host = (original & ~flush) | 0x6000;
  const struct
  {
    const char* name;
    std::function<void()> call;
  } entries[] = {
    {"process", [&] { e->process(e, fin, fin, 64); }},
    {"processReplacing", [&] { e->processReplacing(e, fin, fin, 64); }},
    {"processDoubleReplacing", [&] { e->processDoubleReplacing(e, din, din, 64); }},
  };
  for (const auto& entry : entries)
  {
    plug.controlInBlock = 0;
    os::WriteFloatControl(host);
    entry.call();
    const os::FloatControlWord after = os::ReadFloatControl();
    os::WriteFloatControl(original);
    EXPECT_EQ(after, host) << entry.name;
    EXPECT_EQ(plug.controlInBlock & flush, flush) << entry.name;
    EXPECT_EQ(plug.controlInBlock & 0x6000, 0x6000u) << entry.name << ": the host's rounding is kept";
  }
}

// Rates up to the limit are taken; above it, as for 0, the host hears 0, the previous rate stays
// and no reset (so no set-up for the rate) runs.
TEST_F(IPlugVST2Test, SampleRatesAboveTheLimitAreRefusedLikeZero)
{
  TestPlug plug;
  const struct
  {
    float rate;
    intptr_t answer;
  } cases[] = {{768000.0f, 1}, {1536000.0f, 1}, {1536001.0f, 0}, {1e7f, 0}, {1e9f, 0}, {0.0f, 0}, {44100.0f, 1}};
  double previous = plug.GetSampleRate();
  for (const auto& c : cases)
  {
    const int resets = plug.resets;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(plug.Dispatch(vst2::kEffSetSampleRate, 0, 0, nullptr, c.rate), c.answer) << c.rate;
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    std::printf("rate %.0f: answered in %.3f ms\n", static_cast<double>(c.rate), took.count());
    if (c.answer)
    {
      EXPECT_EQ(plug.GetSampleRate(), static_cast<double>(c.rate));
      EXPECT_EQ(plug.resets, resets + 1);
      previous = plug.GetSampleRate();
    }
    else
    {
      EXPECT_EQ(plug.GetSampleRate(), previous) << c.rate;
      EXPECT_EQ(plug.resets, resets) << c.rate;
    }
  }
}

// Only a recall on the thread that began the editor's recall tells the host values; a restore a
// host thread makes meanwhile, and any after the editor's recall ended, tells it none.
TEST_F(IPlugVST2Test, OnlyTheEditorsOwnRecallTellsTheHostItsValues)
{
  TestPlug plug;
  plug.ModifyCurrentPreset("A"); // Gain 0, Mode 0
  plug.GetParam(1)->Set(1);
  const auto automations = [] {
    std::vector<std::pair<int32_t, float>> out;
    for (const Call& c : Calls())
    {
      EXPECT_NE(c.opcode, vst2::kHostOpBeginEdit);
      if (c.opcode == vst2::kHostOpAutomate) out.emplace_back(c.index, c.opt);
    }
    return out;
  };
  const auto clear = [] {
    std::lock_guard<std::mutex> lock(gCallsMutex);
    gCalls.clear();
  };
  {
    const iplug::IPluginBase::EditorRecall recall(plug);
    std::thread([&] { EXPECT_TRUE(plug.RestorePreset(0)); }).join();
    EXPECT_TRUE(automations().empty());
    EXPECT_EQ(Calls().back().opcode, vst2::kHostOpUpdateDisplay);
    clear();
    ASSERT_TRUE(plug.RestorePreset(0));
    EXPECT_EQ(automations(), (std::vector<std::pair<int32_t, float>>{{1, 0.f}}));
    EXPECT_EQ(Calls().back().opcode, vst2::kHostOpUpdateDisplay);
    clear();
  }
  plug.GetParam(0)->Set(0.5);
  ASSERT_TRUE(plug.RestorePreset(0));
  EXPECT_TRUE(automations().empty());
}
