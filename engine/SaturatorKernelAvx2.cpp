/*
 * Builds the AVX2 kernel set from the shared stage templates, on x86-64 only.
 */
#include "engine/SaturatorStages.h"

#if defined(__x86_64__)
SaturatorKernels saturator_avx2::Kernels() { return KernelsOf<simd::Avx2Ops>(); }
#endif
