#!/usr/bin/env bash
# Builds the plug-in and renders a generated signal through it.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)"
echo "The render tool arrives with the audio engine."
