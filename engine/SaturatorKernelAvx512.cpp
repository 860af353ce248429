/*
 * Builds the AVX-512 kernel set from the shared stage templates, on x86-64 only.
 */
#include "engine/SaturatorStages.h"

#if defined(__x86_64__)
SaturatorKernels saturator_avx512::Kernels() { return KernelsOf<simd::Avx512Ops>(); }
#endif
