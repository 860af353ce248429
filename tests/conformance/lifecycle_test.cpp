#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "tests/conformance/ConformanceFixture.h"

namespace conformance
{
namespace
{
enum class Order
{
  OneAtATime, // create, open, process, close; then the next
  Interleaved, // several alive at once, closed in a shuffled order while others are created
  NeverOpened, // created and closed without open
  NeverResumed // opened but closed before any audio
};

struct LifecycleCase
{
  const char* name;
  Order order;
  int instances;
};

const LifecycleCase kLifecycleCases[] = {
  {"interleaved", Order::Interleaved, 100},
  {"one at a time", Order::OneAtATime, 25},
  {"never opened", Order::NeverOpened, 25},
  {"never resumed", Order::NeverResumed, 25},
};

void Exercise(vst2host::Vst2Instance& plug, int i)
{
  Set(plug, kOversampling, OversamplingText(i % 3));
  const Planar out = Process(plug, Tones(256, 48000.0), {64});
  for (const auto& ch : out)
    for (float v : ch) ASSERT_TRUE(std::isfinite(v));
}

TEST(Conformance, OpenAndCloseCycles)
{
  for (const LifecycleCase& c : kLifecycleCases)
  {
    SCOPED_TRACE(c.name);
    std::vector<std::unique_ptr<vst2host::Vst2Instance>> alive;
    std::mt19937 rng(5);
    for (int i = 0; i < c.instances; ++i)
    {
      switch (c.order)
      {
      case Order::OneAtATime:
      {
        auto plug = Start();
        ASSERT_NE(plug, nullptr);
        Exercise(*plug, i);
        plug->Close();
        break;
      }
      case Order::Interleaved:
      {
        alive.push_back(Start());
        ASSERT_NE(alive.back(), nullptr);
        // The newest and one other alive instance process a little.
        Exercise(*alive.back(), i);
        Exercise(*alive[static_cast<size_t>(i) % alive.size()], i + 1);
        // Keep about eight alive; close one picked at random.
        if (alive.size() > 8)
        {
          const size_t victim = std::uniform_int_distribution<size_t>(0, alive.size() - 1)(rng);
          alive[victim]->Close();
          alive.erase(alive.begin() + static_cast<std::ptrdiff_t>(victim));
        }
        break;
      }
      case Order::NeverOpened:
      {
        auto plug = vst2host::Vst2Instance::Create(Library());
        ASSERT_NE(plug, nullptr);
        plug->Close();
        break;
      }
      case Order::NeverResumed:
      {
        auto plug = vst2host::Vst2Instance::Create(Library());
        ASSERT_NE(plug, nullptr);
        plug->Open();
        plug->Close();
        break;
      }
      }
    }
    std::shuffle(alive.begin(), alive.end(), rng);
    alive.clear();
  }
}
} // namespace
} // namespace conformance
