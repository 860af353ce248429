#include <atomic>
#include <thread>
#include <vector>

#include "tests/vst2/Vst2Fixture.h"

// A host may ask for the state on two threads at once (its UI thread inside a callback, its save
// thread): each gets a chunk that stays whole until it asks again, and it is the same chunk as
// when one thread asks alone.
TEST_F(Vst2Test, TwoThreadsAskingForChunksAtOnceEachGetAWholeChunk)
{
  plug->SetParameter(kParamSatOn, 1.0f);
  plug->SetParameter(kParamSatStages, 0.5f);
  const std::vector<uint8_t> program = plug->GetChunk(true), bank = plug->GetChunk(false);
  ASSERT_FALSE(program.empty());
  ASSERT_FALSE(bank.empty());

  constexpr int kCalls = 20000;
  std::atomic<int> wrong[2] = {0, 0};
  std::atomic<bool> go{false};
  // One thread asks for program chunks only, the other for both kinds in turn, so the two
  // chunks in flight also differ in size.
  auto ask = [&](int thread) {
    while (!go.load()) std::this_thread::yield();
    for (int i = 0; i < kCalls; ++i)
    {
      const bool asProgram = thread == 0 || i % 2 == 0;
      if (plug->GetChunk(asProgram) != (asProgram ? program : bank)) ++wrong[thread];
    }
  };
  std::thread a(ask, 0), b(ask, 1);
  go.store(true);
  a.join();
  b.join();
  EXPECT_EQ(wrong[0].load(), 0);
  EXPECT_EQ(wrong[1].load(), 0);
  // Still the state it was.
  EXPECT_EQ(plug->GetChunk(true), program);
}
