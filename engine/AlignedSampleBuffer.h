#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

// A run of samples whose start is aligned to 64 bytes for the resamplers' vector code.
class AlignedSampleBuffer
{
public:
  static constexpr size_t kAlignment = 64;

  void Allocate(int length)
  {
    const size_t n = length > 0 ? static_cast<size_t>(length) : 0;
    mRaw = std::make_unique<unsigned char[]>(n * sizeof(double) + kAlignment);
    const auto addr = reinterpret_cast<uintptr_t>(mRaw.get());
    mAligned = reinterpret_cast<double*>((addr + kAlignment - 1) & ~static_cast<uintptr_t>(kAlignment - 1));
  }
  void Free()
  {
    mRaw.reset();
    mAligned = nullptr;
  }
  double* Data() const { return mAligned; }

private:
  std::unique_ptr<unsigned char[]> mRaw;
  double* mAligned = nullptr;
};
