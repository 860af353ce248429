#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "ChainFixture.h"

// Counts every allocation of this test program.
namespace
{
std::atomic<long> gAllocations{0};

void* CountedAlloc(size_t size)
{
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}

void* CountedAlignedAlloc(size_t size, std::align_val_t align)
{
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  const size_t a = static_cast<size_t>(align);
  if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
  throw std::bad_alloc();
}
} // namespace

void* operator new(size_t size) { return CountedAlloc(size); }
void* operator new[](size_t size) { return CountedAlloc(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept
{
  try
  {
    return CountedAlloc(size);
  }
  catch (...)
  {
    return nullptr;
  }
}
void* operator new[](size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void* operator new(size_t size, std::align_val_t align) { return CountedAlignedAlloc(size, align); }
void* operator new[](size_t size, std::align_val_t align) { return CountedAlignedAlloc(size, align); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t, std::align_val_t) noexcept { std::free(p); }

namespace
{
TEST(NoAllocation, BlockProcessingAllocatesNothing)
{
  for (int osMode : {0, 1, 2})
  {
    Chain chain(48000.0, 256, osMode);
    chain.Saturation(kSatWarm, 40.0, 60.0, 3);
    chain.P().mSatFluctuation = 50.0;
    chain.P().UpdateSaturationParams();
    chain.P().mClipOn = 1;
    chain.P().mMonMode = kPlacementSide;

    std::vector<double> inL(1000), inR(1000), outL(1000), outR(1000);
    for (size_t i = 0; i < inL.size(); ++i)
    {
      inL[i] = 0.9 * std::sin(0.01 * static_cast<double>(i));
      inR[i] = 0.7 * std::cos(0.013 * static_cast<double>(i));
    }
    const long before = gAllocations.load();
    for (int block : {256, 100, 1000, 1})
      for (int rep = 0; rep < 20; ++rep) chain.Host().ProcessBlock(inL.data(), inR.data(), outL.data(), outR.data(), block);
    chain.P().mBypass = 1;
    for (int rep = 0; rep < 100; ++rep) chain.Host().ProcessBlock(inL.data(), inR.data(), outL.data(), outR.data(), 256);
    chain.P().mForceMono = 1;
    chain.Host().ProcessBlock(inL.data(), inR.data(), outL.data(), outR.data(), 256);
    EXPECT_EQ(gAllocations.load() - before, 0) << "OS mode " << osMode;
  }
}
} // namespace
