#!/usr/bin/env bash
# Times what ./test.sh does on a clean clone: configure, build everything and run every test,
# with two build jobs (BW_JOBS) and the test preset. Run it pinned to two cores to see a two-core machine:
#   taskset -c 2,3 tools/build_time.sh [REVISION]      (default HEAD)
# Prints one line per step and the total, in seconds; the clone is removed afterwards. The
# build's figure is printed as soon as it is known, so a failing test does not lose it.
#   BW_NO_TESTS=1      configure and build only (to compare builds in alternation sooner).
#   BW_TIME_LOG=FILE   also write one line per compile and link to FILE, through a compiler
#                      launcher: "seconds started-at-second output-file", to find the slowest
#                      batches and links and the moments a core had nothing to do.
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
launch=()
if [ -n "${BW_TIME_LOG:-}" ]; then
  : > "$BW_TIME_LOG"
  cat > "$work/timed" <<'TIMED'
#!/usr/bin/env bash
# Runs a compile or link and appends its wall time, its start and its output file to $BW_TIME_LOG.
s=$(date +%s.%N); "$@"; rc=$?; e=$(date +%s.%N)
out=?; prev=; for a in "$@"; do [ "$prev" = -o ] && out=$a; prev=$a; done
printf '%.2f %.2f %s\n' "$(echo "$e - $s" | bc)" "$(echo "$s - $BW_TIME_ZERO" | bc)" "$out" >> "$BW_TIME_LOG"
exit $rc
TIMED
  chmod +x "$work/timed"
  export BW_TIME_LOG BW_TIME_ZERO="$t0"
  launch=(-DCMAKE_CXX_COMPILER_LAUNCHER="$work/timed" -DCMAKE_CXX_LINKER_LAUNCHER="$work/timed")
fi
cmake --preset release "${launch[@]}" > "$work/configure.log" 2>&1 || { cat "$work/configure.log"; exit 1; }
t1=$(now)
cmake --build build/release -j "$jobs" > "$work/build.log" 2>&1 || { tail -50 "$work/build.log"; exit 1; }
t2=$(now)
awk -v a="$t0" -v b="$t1" -v c="$t2" -v r="$rev" 'BEGIN {
  printf "%s: configure %.0f s, build %.0f s\n", r, b - a, c - b }'
if [ -n "${BW_NO_TESTS:-}" ]; then
  exit 0
fi
status=0
ctest --preset release > "$work/test.log" 2>&1 || { tail -50 "$work/test.log"; status=1; }
t3=$(now)
grep -E '^[0-9]+% tests passed' "$work/test.log" || true
awk -v a="$t0" -v b="$t1" -v c="$t2" -v d="$t3" -v r="$rev" 'BEGIN {
  printf "%s: configure %.0f s, build %.0f s, tests %.0f s, total %.0f s\n", r, b - a, c - b, d - c, d - a }'
exit $status
