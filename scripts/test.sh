#!/usr/bin/env bash
# Builds and runs every test: a normal optimised build, then AddressSanitizer + UBSan,
# then ThreadSanitizer for the concurrency tests.
set -euo pipefail
cd "$(dirname "$0")/.."
# Warnings are errors in every build made from here (scripts/test-m32.sh and fuzz.sh too).
export OMB_WERROR=ON
jobs=$(nproc)
run() {
  local dir=$1; shift
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
}
run build
ctest --test-dir build --output-on-failure -j "$jobs"
# A host written by someone else (Ardour) loads the built VST 2 library.
tests/ardour/run.sh build/vst2/Ombrelnogpu-vst2.so build/tools/vst2host

# The Release build a user makes with plain CMake: the two libraries and the render tool.
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DOMB_BUILD_TESTS=OFF -DOMB_BUILD_BENCH=OFF >/dev/null
cmake --build build-release -j "$jobs" --target Ombrelnogpu-vst2 Ombrelnogpu-aax render

run build-asan -DOMB_SANITIZE=address -DOMB_BUILD_BENCH=OFF
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"

run build-tsan -DOMB_SANITIZE=thread -DOMB_BUILD_BENCH=OFF
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
  ctest --test-dir build-tsan --output-on-failure -j "$jobs" -L threads

scripts/fuzz.sh

# The 32-bit build of the engine, the plug-in core and the VST 2 layer.
scripts/test-m32.sh
