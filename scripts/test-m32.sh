#!/usr/bin/env bash
# Builds the engine, the plug-in core and the VST 2 layer for 32-bit x86 (-m32, SSE2 math) and
# runs their tests. Where the kernel cannot run i386 programs itself, they run under qemu-i386.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
dir=build-m32
mkdir -p "$dir"

emulator=()
skip=()
probe="$dir/m32-probe"
echo 'int main() { return 0; }' | g++ -m32 -x c++ - -o "$probe"
if ! "$probe" 2>/dev/null; then
  echo "this kernel does not run i386 programs: the 32-bit tests run under qemu-i386"
  emulator=("-DCMAKE_CROSSCOMPILING_EMULATOR=qemu-i386;-L;/")
  # The conformance suite's hundreds of instances and rate sweeps take many minutes emulated;
  # the VST 2 library's own tests through the binary interface still run, and so do the editor
  # window tests (under the Xvfb server they start themselves, as in a native run).
  skip=(-LE conformance)
  # qemu-user keeps two more signals for itself and runs posix_spawn's child as a plain fork,
  # so a failed exec looks like a started child: these three cases test the emulator, not us.
  export GTEST_FILTER="-ChildProcess.StartsWithCleanDescriptorsAndSignals:ChildProcess.DiscardedOutputAndRefusedStarts:ChildProcess.TerminateEndsAndReapsEvenWhenTermIsIgnored"
fi

cmake -S . -B "$dir" -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-m32.cmake -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "${emulator[@]}" >/dev/null
cmake --build "$dir" -j "$jobs"
ctest --test-dir "$dir" --output-on-failure -j "$jobs" "${skip[@]}"
