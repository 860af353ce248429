#!/usr/bin/env bash
# Builds the two plug-in libraries, the render tool and the two editor tools (no tests, no
# benchmarks) in build-main/
# and renders a generated signal through the built VST 2 library, which the render tool loads as
# a VST 2 host does.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=build-main
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOMB_BUILD_TESTS=OFF -DOMB_BUILD_BENCH=OFF >/dev/null
cmake --build "$dir" -j "$(nproc)" --target Ombrelnogpu-vst2 Ombrelnogpu-aax render editorshot editor-render
mkdir -p "$dir/render"
# Warm saturation, clipped at -6 dB, at 2x oversampling; prints the reported latency.
"$dir/tools/render" --signal sine "$dir/render/main-job.wav" --no-default-preset \
  --set "Saturation Off/On=on" --set "Saturation Mode=warm" --set "Saturation Stages=2" \
  --set "Saturation Even Harmonics=40" --set "Saturation Odd Harmonics=30" \
  --set "Clip Off/On=on" --set "Clip Ceiling=-6" --set "OS Off/2x/4x=2x"
