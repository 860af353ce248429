#pragma once

// The about box's architecture word for what the compiler builds, from the compiler's own
// macros rather than the library's reckoning.
#if defined(__x86_64__)
inline constexpr const char* kTargetArch = "x64";
#elif defined(__i386__)
inline constexpr const char* kTargetArch = "x86";
#else
#error "an x86 target is expected"
#endif
