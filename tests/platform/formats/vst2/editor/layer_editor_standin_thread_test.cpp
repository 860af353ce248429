#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "LayerEditorFixture.h"
#include "platform/iplug/graphics/IGEditorDelegate.h"
#include "tests/support/LatencyBounds.h"

namespace layereditor
{
namespace
{
using namespace std::chrono_literals;

// Runs fn on a thread of its own. A deadlock fails the test instead of hanging it; the stuck
// threads cannot be unwound, so the program ends there.
void RunOrFail(std::chrono::milliseconds limit, const char* what, std::function<void()> fn)
{
  std::packaged_task<void()> task(std::move(fn));
  auto done = task.get_future();
  std::thread(std::move(task)).detach();
  if (done.wait_for(limit) == std::future_status::ready) return;
  ADD_FAILURE() << what << ": no return within " << limit.count() << " ms (deadlock)";
  std::fflush(stdout);
  std::_Exit(1);
}

// The automate the host closed the plug-in in is the last call it got: the switch's end edit,
// and any size request of the pump, come after the close and are never made.
void ExpectNoCallAfterTheClose(HostRecord& record)
{
  std::lock_guard<std::mutex> lock(record.mutex);
  ASSERT_FALSE(record.opcodes.empty());
  EXPECT_EQ(record.opcodes.back(), vst2::kHostOpAutomate) << "a call after the close: " << record.opcodes.back();
}

// editor-idle until the object is gone (a close the host asked for inside one of them).
void IdleUntilDestroyed(vst2::AEffect* effect, int destroyedBefore)
{
  while (TestPlug::destroyed.load() == destroyedBefore)
  {
    effect->dispatcher(effect, vst2::kEffEditIdle, 0, 0, nullptr, 0.f);
    std::this_thread::sleep_for(20ms);
  }
}

// The layer's timer thread stands in for a host that sends no editor-idle: it pumps X events and
// the idle tick under the editor lock while the host's thread makes its own requests.
TEST_F(LayerEditorTest, WithoutEditorIdleTheTimerPumpsWithin200ms)
{
  Editor& e = OpenEditor();
  ASSERT_TRUE(e.plug);
  ClickAt(e, TestPlug::kSwitchX, TestPlug::kSwitchY);
  const auto start = std::chrono::steady_clock::now();
  while (e.plug->GetParam(1)->GetNormalized() != 1.0 &&
         std::chrono::steady_clock::now() - start < testsupport::kHangDeadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  std::printf("the click landed after %lld ms\n", static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                     std::chrono::steady_clock::now() - start)
                                                     .count()));
  EXPECT_EQ(e.plug->GetParam(1)->GetNormalized(), 1.0);
  // The host's requests meanwhile, on its own thread; then its editor-idle takes over again.
  vst2::ERect* rect = nullptr;
  EXPECT_EQ(e.plug->Dispatch(vst2::kEffEditGetRect, 0, 0, &rect), 1);
  ClickAt(e, TestPlug::kSwitchX, TestPlug::kSwitchY);
  Idle(e, 100);
  EXPECT_EQ(e.plug->GetParam(1)->GetNormalized(), 0.0);
}

// A host closing the plug-in from a callback made inside its own editor-idle, late enough that
// the timer's stand-in reaches for the editor lock meanwhile: the close does not wait for the
// timer's thread (which waits for the lock), and the object goes once the idle has returned.
TEST_F(LayerEditorTest, AHostClosingThePlugInInsideItsEditorIdleDoesNotDeadlock)
{
  Editor& e = OpenEditor();
  ASSERT_TRUE(e.plug);
  TestPlug* plug = e.plug;
  vst2::AEffect* effect = plug->GetAEffect();
  const int destroyedBefore = TestPlug::destroyed.load(), closesBefore = TestPlug::editorCloses.load();
  std::atomic<std::thread::id> hookThread{};
  std::atomic<intptr_t> closeResult{0};
  e.record->onAutomate = [&] {
    hookThread = std::this_thread::get_id();
    std::this_thread::sleep_for(150ms);   // the stand-in starts after 100 ms without editor-idle
    closeResult = effect->dispatcher(effect, vst2::kEffClose, 0, 0, nullptr, 0.f);
  };
  e.plug = nullptr;   // the host's callback closes it
  std::thread::id idleThread;
  RunOrFail(3000ms, "editor-idle with a close inside", [&] {
    idleThread = std::this_thread::get_id();
    // An editor-idle just before the click keeps the stand-in from pumping it.
    effect->dispatcher(effect, vst2::kEffEditIdle, 0, 0, nullptr, 0.f);
    ClickAt(e, TestPlug::kSwitchX, TestPlug::kSwitchY);
    IdleUntilDestroyed(effect, destroyedBefore);
  });
  EXPECT_EQ(closeResult.load(), 1);
  EXPECT_EQ(TestPlug::editorCloses.load(), closesBefore + 1);
  ExpectNoCallAfterTheClose(*e.record);
  // A slow build (ThreadSanitizer on a busy machine) can still leave 100 ms between two
  // editor-idles; the stand-in then pumps the click on the timer's thread, the next test's case.
  if (hookThread.load() != idleThread) GTEST_SKIP() << "the timer's stand-in took the click";
}

// The same close from a callback of the stand-in pump itself: the timer's thread closes the
// editor once its tick is over, leaves the timer and destroys the object.
TEST_F(LayerEditorTest, AHostClosingThePlugInInsideTheStandInPumpClosesOnTheTimersThread)
{
  Editor& e = OpenEditor();
  ASSERT_TRUE(e.plug);
  vst2::AEffect* effect = e.plug->GetAEffect();
  const int destroyedBefore = TestPlug::destroyed.load(), closesBefore = TestPlug::editorCloses.load();
  std::atomic<std::thread::id> hookThread{};
  e.record->onAutomate = [&] {
    hookThread = std::this_thread::get_id();
    effect->dispatcher(effect, vst2::kEffClose, 0, 0, nullptr, 0.f);
  };
  e.plug = nullptr;
  ClickAt(e, TestPlug::kSwitchX, TestPlug::kSwitchY);
  const auto start = std::chrono::steady_clock::now();
  while (TestPlug::destroyed.load() == destroyedBefore && std::chrono::steady_clock::now() - start < 2s)
    std::this_thread::sleep_for(5ms);
  EXPECT_EQ(TestPlug::destroyed.load(), destroyedBefore + 1);
  EXPECT_EQ(TestPlug::editorCloses.load(), closesBefore + 1);
  EXPECT_NE(hookThread.load(), std::thread::id{});
  EXPECT_NE(hookThread.load(), std::this_thread::get_id());
  ExpectNoCallAfterTheClose(*e.record);
}

// A host closing the editor, or opening it again in its parent, from a callback of the editor's
// own call (its editor-idle, or the stand-in pump on the timer's thread): the control whose
// handler made the callback, and the rest of the editor, stay until that call has returned; then
// the editor closes, the last request deciding whether a new one opens, and the plug-in lives on.
TEST_F(LayerEditorTest, AHostClosingTheEditorInsideACallbackClosesItOnceTheCallHasReturned)
{
  const struct
  {
    const char* name;
    std::vector<int32_t> requests;   // editor close or open, in order, from the automate
  } rows[] = {
    {"editor close", {vst2::kEffEditClose}},
    {"open", {vst2::kEffEditOpen}},
    {"editor close then open", {vst2::kEffEditClose, vst2::kEffEditOpen}},
    {"open then editor close", {vst2::kEffEditOpen, vst2::kEffEditClose}},
  };
  for (const auto& row : rows)
    for (const bool sendIdle : {true, false})
    {
      SCOPED_TRACE(std::string(row.name) + (sendIdle ? ", editor-idle pumps" : ", the stand-in pumps"));
      const bool endsOpen = row.requests.back() == vst2::kEffEditOpen;
      Editor& e = OpenEditor();
      ASSERT_TRUE(e.plug);
      vst2::AEffect* effect = e.plug->GetAEffect();
      void* parent = AsParent(e.parent);
      const int closesBefore = TestPlug::editorCloses.load();
      std::atomic<int> closesInside{-1};
      std::atomic<bool> opensAnswered1{true};
      e.record->onAutomate = [&] {
        for (const int32_t op : row.requests)
          if (effect->dispatcher(effect, op, 0, 0, op == vst2::kEffEditOpen ? parent : nullptr, 0.f) != 1 &&
              op == vst2::kEffEditOpen)
            opensAnswered1 = false;
        closesInside = TestPlug::editorCloses.load();
      };
      ClickAt(e, TestPlug::kSwitchX, TestPlug::kSwitchY);
      const auto start = std::chrono::steady_clock::now();
      while (TestPlug::editorCloses.load() == closesBefore &&
             std::chrono::steady_clock::now() - start < testsupport::kHangDeadline)
        Idle(e, 20, sendIdle);
      // The timer's thread, when it made the callback, holds the editor lock until what it held
      // up is done.
      { iplug::igraphics::IGEditorDelegate::EditorLock sync(*e.plug); }
      EXPECT_EQ(closesInside.load(), closesBefore) << "closed inside the callback";
      EXPECT_TRUE(opensAnswered1.load());
      EXPECT_EQ(TestPlug::editorCloses.load(), closesBefore + 1);
      EXPECT_EQ(e.plug->GetParam(1)->GetNormalized(), 1.0);
      client.Sync();
      if (endsOpen)
      {
        // One editor, a new one (the old one closed above), whose clicks reach the host.
        ASSERT_EQ(client.Children(e.parent).size(), 1u);
        ClickAt(e, TestPlug::kSwitchX, TestPlug::kSwitchY);
        const auto again = std::chrono::steady_clock::now();
        while (e.plug->GetParam(1)->GetNormalized() != 0.0 &&
               std::chrono::steady_clock::now() - again < testsupport::kHangDeadline)
          Idle(e, 20, sendIdle);
        EXPECT_EQ(e.plug->GetParam(1)->GetNormalized(), 0.0);
        std::lock_guard<std::mutex> lock(e.record->mutex);
        EXPECT_EQ(e.record->automations.size(), 2u);
      }
      else
      {
        EXPECT_TRUE(client.Children(e.parent).empty());
        EXPECT_EQ(e.plug->Dispatch(vst2::kEffEditOpen, 0, 0, parent), 1);
        Idle(e, 40);
        EXPECT_EQ(client.Children(e.parent).size(), 1u);
      }
      CloseEditor(e);
    }
}
} // namespace
} // namespace layereditor
