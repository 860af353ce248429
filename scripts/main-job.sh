#!/usr/bin/env bash
# Builds the plug-in and renders a generated signal through it.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)"
mkdir -p build/render
# Warm saturation, clipped at -6 dB, at 2x oversampling; prints the reported latency.
build/tools/render - build/render/main-job.wav \
  --set "Saturation Off/On=on" --set "Saturation Mode=warm" --set "Saturation Stages=2" \
  --set "Saturation Even Harmonics=40" --set "Saturation Odd Harmonics=30" \
  --set "Clip Off/On=on" --set "Clip Ceiling=-6" --set "OS Off/2x/4x=2x"
