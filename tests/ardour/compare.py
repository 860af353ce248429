#!/usr/bin/env python3
"""compare.py HOST.wav HARNESS.wav SKIP TOL
Checks a render by an independent host against our harness render of the same settings:
same length and channel count, every sample finite, not silent, and after the first SKIP
samples no sample differs by more than TOL. Exit 1 on any failure."""
import array, math, subprocess, sys

def load(path):
    ch = int(subprocess.check_output(["soxi", "-V1", "-c", path]).strip())
    raw = subprocess.check_output(["sox", "-V1", path, "-t", "f32", "-e", "floating-point", "-b", "32", "-"])
    a = array.array("f")
    a.frombytes(raw)
    return [a[c::ch] for c in range(ch)]

host, ours = load(sys.argv[1]), load(sys.argv[2])
skip, tol = int(sys.argv[3]), float(sys.argv[4])
ok = len(host) == len(ours)
if not ok:
    print(f"channels differ: {len(host)} vs {len(ours)}")
for c, (a, b) in enumerate(zip(host, ours)):
    problems = []
    if len(a) != len(b):
        problems.append(f"length {len(a)} vs {len(b)}")
    if not all(math.isfinite(x) for x in a):
        problems.append("host output not finite")
    peak = max(map(abs, a), default=0.0)
    if peak < 1e-4:
        problems.append("host output silent")
    n = min(len(a), len(b))
    diff, at = 0.0, -1
    for i in range(skip, n):
        d = abs(a[i] - b[i])
        if d > diff:
            diff, at = d, i
    if diff > tol:
        problems.append(f"max |host - harness| = {diff:.3e} at sample {at}")
    print(f"ch{c + 1}: len {len(a)}, peak {peak:.6f}, max diff {diff:.3e} after {skip}: "
          + ("ok" if not problems else "; ".join(problems)))
    ok = ok and not problems
sys.exit(0 if ok else 1)
