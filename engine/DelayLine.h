#pragma once

#include <cstdint>
#include <memory>

// A ring of samples that delays its input by a settable number of samples.
// A delay of 0 passes samples through untouched.
class DelayLine
{
public:
  DelayLine() = default;
  DelayLine(DelayLine&&) noexcept = default;
  DelayLine& operator=(DelayLine&&) noexcept = default;
  DelayLine(const DelayLine&) = delete;
  DelayLine& operator=(const DelayLine&) = delete;

  // Replaces the buffer with n zeroed samples (at least one); the delay becomes the size.
  void Allocate(int32_t n);
  // Clamped to the allocated size; negative delays count as 0.
  void SetDelay(int32_t d);
  double Process(double x);
  void Free();

  int32_t GetSize() const { return mSize; }
  int32_t GetDelay() const { return mDelay; }

private:
  std::unique_ptr<double[]> mBuffer;
  int32_t mSize = 0;
  int32_t mDelay = 0;
  int32_t mPos = 0;
};
