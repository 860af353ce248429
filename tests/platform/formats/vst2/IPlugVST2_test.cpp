#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/formats/vst2/IPlugVST2.h"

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

intptr_t RecordingHost(vst2::AEffect* effect, int32_t opcode, int32_t index, intptr_t, void* ptr, float opt)
{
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
  void OnParamChange(int, iplug::EParamSource, int) override
  {
    if (mThrow) throw std::runtime_error("change refused");
  }
  void OnIdleTick() override { ++gTicks; }
  intptr_t Dispatch(int32_t op, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr)
  {
    return GetAEffect()->dispatcher(GetAEffect(), op, index, value, ptr, 0.0f);
  }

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
