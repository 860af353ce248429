#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "platform/formats/vst2/VstAbi.h"
#include "tests/support/AllocationCounter.h"
#include "tests/conformance/ConformanceFixture.h"

namespace conformance
{
using testsupport::AllocationWindow;
namespace
{
// The counter sees allocations made inside the loaded library, not only the test's own: saving
// the state allocates inside the library.
TEST(AllocationCounter, SeesAllocationsInsideTheLibrary)
{
  auto plug = Start();
  ASSERT_NE(plug, nullptr);
  {
    // Through a volatile pointer, so the compiler cannot drop the pair.
    AllocationWindow window;
    void* volatile own = ::operator new(16);
    ::operator delete(own);
    EXPECT_EQ(window.Count(), 1);
  }
  AllocationWindow window;
  void* data = nullptr;
  EXPECT_GT(plug->Dispatch(vst2::kEffGetChunk, vst2::kChunkBank, 0, &data), 0);
  EXPECT_GT(window.Count(), 0) << "the state save allocated nothing that the counter saw";
}

struct ProcessingCase
{
  double rate;
  int announced; // the block size the host announces
  int block;     // the block size it then processes with
  int factor;    // oversampling: 0 off, 1 2x, 2 4x
};

std::string Name(const ProcessingCase& c)
{
  return std::to_string(static_cast<int>(c.rate)) + " Hz, " + std::to_string(c.block) + " of " +
         std::to_string(c.announced) + ", OS " + OversamplingText(c.factor);
}

std::vector<ProcessingCase> Cases()
{
  std::vector<ProcessingCase> cases;
  for (double rate : {22050.0, 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0})
    for (auto [announced, block] : {std::pair{1, 1}, {7, 7}, {64, 64}, {512, 512}, {4096, 4096}, {512, 1024}})
      for (int factor : {0, 1, 2}) cases.push_back({rate, announced, block, factor});
  return cases;
}

// Every rate, block size and oversampling factor: output finite and free of subnormal numbers,
// no allocation inside the processing call, and the same samples whether the signal arrives in
// one block size or in sizes varying at random.
TEST(Conformance, EveryRateBlockSizeAndFactor)
{
  const std::vector<ProcessingCase> cases = Cases();
  std::unique_ptr<vst2host::Vst2Instance> fixed, varied;
  for (const ProcessingCase& c : cases)
  {
    SCOPED_TRACE(Name(c));
    // One pair of instances per rate and block size; the factor switch resets the resamplers,
    // and both instances go through the same history.
    if (c.factor == 0)
    {
      fixed = Start(c.rate, c.announced);
      varied = Start(c.rate, c.announced);
      ASSERT_NE(fixed, nullptr);
      ASSERT_NE(varied, nullptr);
      Colour(*fixed);
      Colour(*varied);
    }
    for (auto* plug : {fixed.get(), varied.get()}) Set(*plug, kOversampling, OversamplingText(c.factor));
    // A quarter of a second of tones, then silence to let every tail decay.
    Planar input = Tones(static_cast<int>(c.rate * 0.25), c.rate);
    for (auto& ch : input) ch.resize(ch.size() + static_cast<size_t>(c.rate * 0.05), 0.0f);

    long allocations = 0;
    const std::vector<int> randomBlocks = RandomBlocks(2 * c.announced, 7u + static_cast<uint32_t>(c.block));
    const Planar a = Process(*fixed, input, {c.block}, &allocations);
    const Planar b = Process(*varied, input, randomBlocks, &allocations);
    EXPECT_EQ(allocations, 0);

    EXPECT_EQ(varied->InitialDelay(), fixed->InitialDelay());
    int bad = 0, differing = 0;
    for (size_t ch = 0; ch < 2; ++ch)
      for (size_t i = 0; i < a[ch].size(); ++i)
      {
        if (!std::isfinite(a[ch][i]) || IsSubnormal(a[ch][i]) || !std::isfinite(b[ch][i]) || IsSubnormal(b[ch][i]))
          ++bad;
        if (a[ch][i] != b[ch][i]) ++differing;
      }
    EXPECT_EQ(bad, 0) << "non-finite or subnormal samples";
    EXPECT_EQ(differing, 0) << "samples that depend on the block split";
  }
}
} // namespace
} // namespace conformance
