#!/usr/bin/env bash
# Loads the built VST 2 library in Ardour, a host written by someone else, and checks what Ardour
# makes of it against our own harness. Builds nothing.
#
#   tests/ardour/run.sh [LIBRARY] [VST2HOST]
#
# LIBRARY defaults to build/vst2/Ombrelnogpu-vst2.so, VST2HOST (our command-line host) to
# build/tools/vst2host. ARDOUR_HOST_DIR overrides where the Ardour driver scripts live
# (default: ../shared/tools/ardour-host next to the repository).
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
lib=$(readlink -f "${1:-$repo/build/vst2/Ombrelnogpu-vst2.so}")
harness=$(readlink -f "${2:-$repo/build/tools/vst2host}")
ardour_host=${ARDOUR_HOST_DIR:-$repo/../shared/tools/ardour-host}
[ -f "$lib" ] || { echo "no library at $lib (build first)"; exit 1; }
[ -x "$harness" ] || { echo "no harness at $harness (build first)"; exit 1; }
[ -x "$ardour_host/render.sh" ] || [ -f "$ardour_host/render.sh" ] || { echo "no Ardour driver in $ardour_host"; exit 1; }

work=$(mktemp -d /tmp/omb-ardour.XXXXXX)
trap 'rm -rf "$work"' EXIT
block=1024    # Ardour's period: our harness renders in the same blocks
tolerance=1e-6
fail=0

# A short stereo signal at 48 kHz: two tones, different per channel, loud enough to saturate.
sox -n -r 48000 -c 2 -b 32 -e floating-point "$work/in.wav" synth 1.5 sine 220 sine 331 gain -3 remix 1 2

# name|parameters (index=normalized value, as Ardour and our harness both set them). The
# saturation case adds even and odd harmonics and the clip case lowers the ceiling, so that
# each changes the signal.
cases=(
  "defaults|"
  "saturation warm 3 stages|15=1,17=0.333333,18=0.5,19=0.5,20=0.5"
  "clip on at -6 dB|4=1,5=0.9"
  "oversampling 2x|2=0.5"
)

scanned=0
for entry in "${cases[@]}"; do
  name=${entry%%|*}
  params=${entry#*|}
  tag=$(echo "$name" | tr ' ' '_')
  echo "== $name"
  if ! WORK="$work/ardour-$tag" bash "$ardour_host/render.sh" "$lib" "$work/in.wav" "$work/ardour-$tag.wav" "$params" \
      > "$work/ardour-$tag.log" 2>&1; then
    cat "$work/ardour-$tag.log"
    echo "FAIL: Ardour could not render '$name'"
    fail=1
    continue
  fi

  # The scanner's cached record, checked once.
  if [ $scanned -eq 0 ]; then
    scanned=1
    info=$(grep -o '<VST2Info [^>]*' "$work/ardour-$tag.log" | head -1)
    echo "$info"
    for want in 'name="Ombrelnogpu"' 'id="1263744821"' 'n_inputs="2"' 'n_outputs="2"' 'can_process_replace="1"' 'has_editor="1"'; do
      grep -q "$want" <<<"$info" || { echo "FAIL: scanner record lacks $want"; fail=1; }
    done
    if grep -qi 'error' "$work/ardour-$tag/scan.log"; then
      cat "$work/ardour-$tag/scan.log"
      echo "FAIL: the scanner reported an error"
      fail=1
    fi
  fi
  grep -E '^PLUGIN ' "$work/ardour-$tag.log" || true

  harness_out=$("$harness" render "$lib" "$work/in.wav" "$work/ours-$tag.wav" --block $block \
    --params "$params" --host Ardour --align)
  echo "$harness_out"
  latency=$(sed -n 's/^latency: //p' <<<"$harness_out")
  # While the resamplers fill, the first blocks may differ: skip them when there is latency.
  skip=0
  [ "${latency:-0}" -gt 0 ] && skip=$(( (latency / block + 2) * block ))
  if ! python3 "$repo/tests/ardour/compare.py" "$work/ardour-$tag.wav" "$work/ours-$tag.wav" $skip $tolerance; then
    echo "FAIL: '$name' differs between Ardour and our harness"
    fail=1
  fi
done

[ $fail -eq 0 ] && echo "Ardour: all checks passed" || echo "Ardour: FAILED"
exit $fail
