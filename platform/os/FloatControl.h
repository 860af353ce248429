#pragma once
#include <cstdint>

namespace os
{
// The processor's floating-point control and status register: MXCSR on x86 (it governs every
// SSE, AVX and AVX-512 instruction), FPCR on 64-bit ARM; 0 where there is none we can set.
using FloatControlWord = uint64_t;

FloatControlWord ReadFloatControl();
void WriteFloatControl(FloatControlWord word);
// The bits that make results below the normal range zero and read such operands as zero
// (x86: flush-to-zero and denormals-are-zero; ARM: flush-to-zero, which does both).
FloatControlWord FlushDenormalsBits();

// Flushes subnormal numbers to zero for as long as it lives, then gives the thread back the word
// it found (status flags included), so the host's own arithmetic is untouched. A recursion that
// decays towards zero would otherwise settle on subnormal values, which cost many times a normal
// multiply-add on most processors.
class ScopedFlushDenormals
{
public:
  ScopedFlushDenormals();
  ~ScopedFlushDenormals();
  ScopedFlushDenormals(const ScopedFlushDenormals&) = delete;
  ScopedFlushDenormals& operator=(const ScopedFlushDenormals&) = delete;

private:
  FloatControlWord mSaved;
};
} // namespace os
