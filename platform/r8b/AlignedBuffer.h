#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>

namespace r8b
{
// A zeroed, fixed-size run of samples starting on a 64-byte boundary (a cache line, and the
// widest vector loads).
class AlignedBuffer
{
public:
  AlignedBuffer() = default;
  explicit AlignedBuffer(size_t count) : mCount(count)
  {
    const size_t bytes = ((count * sizeof(double) + 63) / 64) * 64;
    if (bytes > 0)
    {
      void* p = std::aligned_alloc(64, bytes);
      if (!p)
        throw std::bad_alloc();
      mData.reset(static_cast<double*>(p));
      for (size_t i = 0; i < bytes / sizeof(double); ++i)
        mData[i] = 0.0;
    }
  }

  double* data() { return mData.get(); }
  const double* data() const { return mData.get(); }
  size_t size() const { return mCount; }
  double& operator[](size_t i) { return mData[i]; }
  double operator[](size_t i) const { return mData[i]; }

private:
  struct Free
  {
    void operator()(double* p) const { std::free(p); }
  };
  std::unique_ptr<double[], Free> mData;
  size_t mCount = 0;
};
} // namespace r8b
