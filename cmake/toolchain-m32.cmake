# 32-bit x86 build on an x86-64 Debian host with g++-multilib: the VST 2 deliverable is a 32-bit
# library, so the engine, the plug-in core and the VST 2 layer are built and tested this way too.
# Usage: cmake -S . -B build-m32 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-m32.cmake
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
# SSE2 arithmetic, not the x87 unit: x87 keeps intermediates in 80 bits, so the same double
# expression (a window length (int)(0.3 * 44100), a filter sum) came out differently from the
# 64-bit build. Every processor a 32-bit host runs on today has SSE2.
set(CMAKE_C_FLAGS_INIT "-m32 -msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-m32 -msse2 -mfpmath=sse")
set(CMAKE_EXE_LINKER_FLAGS_INIT -m32)
set(CMAKE_SHARED_LINKER_FLAGS_INIT -m32)
set(CMAKE_MODULE_LINKER_FLAGS_INIT -m32)
set(CMAKE_LIBRARY_ARCHITECTURE i386-linux-gnu)
set(FIND_LIBRARY_USE_LIB64_PATHS OFF)
set_property(GLOBAL PROPERTY FIND_LIBRARY_USE_LIB64_PATHS OFF)
# Only i386 libraries and pkg-config files (Debian multiarch: libfoo-dev:i386).
set(CMAKE_IGNORE_PATH /usr/lib/x86_64-linux-gnu /lib/x86_64-linux-gnu)
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/i386-linux-gnu/pkgconfig:/usr/share/pkgconfig)
# Debian ships GoogleTest for the native architecture only; build it from its sources.
set(OMB_GTEST_FROM_SOURCE ON CACHE BOOL "Build GoogleTest from /usr/src/googletest")
set(OMB_BUILD_BENCH OFF CACHE BOOL "Build the benchmarks")
