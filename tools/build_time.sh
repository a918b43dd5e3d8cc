#!/usr/bin/env bash
# Times what ./test.sh does on a clean clone: configure, build everything and run every test,
# with two build jobs (BW_JOBS) and the test preset. Run it pinned to two cores to see a two-core machine:
#   taskset -c 2,3 tools/build_time.sh [REVISION]      (default HEAD)
# Prints one line per step and the total, in seconds; the clone is removed afterwards.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
rev="${1:-HEAD}"
jobs="${BW_JOBS:-2}"
work="$(mktemp -d "${TMPDIR:-/tmp}/bw-build-time-XXXXXX")"
trap 'rm -rf "$work"' EXIT
git clone -q "$here" "$work/src"
git -C "$work/src" checkout -q "$rev"
cd "$work/src"
now() { date +%s.%N; }
t0=$(now)
cmake --preset release > "$work/configure.log" 2>&1 || { cat "$work/configure.log"; exit 1; }
t1=$(now)
cmake --build build/release -j "$jobs" > "$work/build.log" 2>&1 || { tail -50 "$work/build.log"; exit 1; }
t2=$(now)
ctest --preset release > "$work/test.log" 2>&1 || { tail -50 "$work/test.log"; exit 1; }
t3=$(now)
tail -n 3 "$work/test.log" | head -n 1
awk -v a="$t0" -v b="$t1" -v c="$t2" -v d="$t3" -v r="$rev" 'BEGIN {
  printf "%s: configure %.0f s, build %.0f s, tests %.0f s, total %.0f s\n", r, b - a, c - b, d - c, d - a }'
