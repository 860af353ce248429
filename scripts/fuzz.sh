#!/usr/bin/env bash
# Builds the libFuzzer targets with clang under AddressSanitizer + UBSan and runs each one for a
# bounded time (OMB_FUZZ_SECONDS, 60 by default) from its seed corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${OMB_FUZZ_SECONDS:-60}
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DOMB_BUILD_FUZZ=ON -DOMB_SANITIZE=address -DOMB_BUILD_BENCH=OFF >/dev/null
cmake --build build-fuzz -j "$(nproc)" --target omb_fuzzers

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for seeds in tests/fuzz/corpus/*/; do
  name=$(basename "$seeds")
  # New inputs go to a scratch corpus; the seeds in the tree stay as they are.
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  echo "fuzzing ${name} for ${seconds} s"
  log="build-fuzz/${name}.log"
  # libFuzzer reports every new input; keep that in a log and show it only when a run fails.
  if ! "build-fuzz/tests/fuzz/${name}_fuzz" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="build-fuzz/${name}-" "$work" "$seeds" >"$log" 2>&1; then
    tail -n 80 "$log"
    exit 1
  fi
  grep -E '^(Done|stat::number_of_executed_units)' "$log" || tail -n 3 "$log"
  rm -rf "$work"
  trap - EXIT
done
