#include "platform/os/FloatControl.h"

#if defined(__SSE__) || defined(__x86_64__)
#include <xmmintrin.h>
#define OMB_FLOAT_CONTROL_MXCSR 1
#elif defined(__aarch64__)
#define OMB_FLOAT_CONTROL_FPCR 1
#endif

namespace os
{
FloatControlWord ReadFloatControl()
{
#if defined(OMB_FLOAT_CONTROL_MXCSR)
  return _mm_getcsr();
#elif defined(OMB_FLOAT_CONTROL_FPCR)
  uint64_t fpcr = 0;
  __asm__ __volatile__("mrs %0, fpcr" : "=r"(fpcr));
  return fpcr;
#else
  return 0;
#endif
}

void WriteFloatControl(FloatControlWord word)
{
#if defined(OMB_FLOAT_CONTROL_MXCSR)
  _mm_setcsr(static_cast<unsigned int>(word));
#elif defined(OMB_FLOAT_CONTROL_FPCR)
  __asm__ __volatile__("msr fpcr, %0" : : "r"(word));
#else
  (void)word;
#endif
}

FloatControlWord FlushDenormalsBits()
{
#if defined(OMB_FLOAT_CONTROL_MXCSR)
  // Bit 15 flush-to-zero, bit 6 denormals-are-zero. A 32-bit build does its arithmetic in SSE2
  // too (-mfpmath=sse), so the same bits serve it; the x87 unit has no such mode.
  return 0x8040;
#elif defined(OMB_FLOAT_CONTROL_FPCR)
  return uint64_t{1} << 24;
#else
  return 0;
#endif
}

ScopedFlushDenormals::ScopedFlushDenormals() : mSaved(ReadFloatControl())
{
  const FloatControlWord flushing = mSaved | FlushDenormalsBits();
  if (flushing != mSaved) WriteFloatControl(flushing);
}

ScopedFlushDenormals::~ScopedFlushDenormals()
{
  if (ReadFloatControl() != mSaved) WriteFloatControl(mSaved);
}
} // namespace os
