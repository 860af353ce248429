/*
 * Builds the baseline kernel set from SSE2 operations, where SSE2 is available.
 */
#include "engine/SaturatorStages.h"

#if defined(__SSE2__)
SaturatorKernels saturator_baseline::Kernels() { return KernelsOf<simd::Sse2Ops>(); }
#endif
