#!/usr/bin/env bash
# Builds the plug-in and renders a generated signal through the built VST 2 library, loaded by
# our command-line host as a VST 2 host loads it.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)"
mkdir -p out
# Two seconds of two tones at 48 kHz, stereo.
sox -n -r 48000 -c 2 -b 32 -e floating-point out/input.wav synth 2 sine 220 sine 331 gain -3
build/tools/vst2host info build/vst2/Ombrelnogpu-vst2.so | head -12
# Saturation on ("warm", 3 stages), 2x oversampling.
build/tools/vst2host render build/vst2/Ombrelnogpu-vst2.so out/input.wav out/output.wav \
  --block 512 --params "15=1,17=0.333333,18=0.5,2=0.5"
echo "rendered out/output.wav"
