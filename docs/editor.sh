#!/usr/bin/env bash
# Draws docs/editor.png, the README's picture of the editor, with the main job's editorshot:
# warm saturation on a sine at -6 dBFS, after a second of audio so the needles stand still.
set -euo pipefail
cd "$(dirname "$0")/.."
build-main/tools/editorshot docs/editor.png --audio sine:0.5 --seconds 1 \
  --set "Saturation Off/On=on" --set "Saturation Mode=warm" --set "Saturation Stages=2" \
  --set "Saturation Even Harmonics=60" --set "Saturation Odd Harmonics=40" --set "OS Off/2x/4x=2x" \
  --set "Meter Mode=PEAK"
