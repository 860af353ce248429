// The same two lanes in VEX encoding, which spares the register copies of the SSE2 forms.
#if defined(__x86_64__)
#include "platform/simd/BiquadPairKernel.h"

namespace simd::avx2
{
BiquadPairFn BiquadPair() { return RunBiquadPair; }
} // namespace simd::avx2
#endif
