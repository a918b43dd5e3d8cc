#!/bin/bash
# The stress battle drawn in the window, by several builds in turn, with the machine quiet or
# under one of two loads, so that builds are compared side by side in one sitting:
#
#   bench/window_load.sh [--load quiet|build|spin] [--pairs N] [--cores C] BIN...
#
# BIN is a render_bench binary (e.g. build/release/bench/render_bench of each build).
#   quiet  nothing else is started
#   build  a clean build of this checkout with 24 jobs, over and over, on any core (a
#          developer's parallel build next to the game)
#   spin   one busy loop on each of the bench's cores, so the frames get about half of them
#          (the game next to another program that keeps the same cores busy)
# Each round runs every BIN once (render_bench --runs 1 --frames 240 --warmup-frames 20,
# Xvfb, SDL's software renderer, pinned to the cores C, default 7,8) and prints its figures.
set -euo pipefail
load=quiet pairs=3 cores=7,8
while [[ $# -gt 0 ]]; do
  case "$1" in
    --load) load=$2; shift 2 ;;
    --pairs) pairs=$2; shift 2 ;;
    --cores) cores=$2; shift 2 ;;
    -h|--help) sed -n '2,15p' "$0"; exit 0 ;;
    *) break ;;
  esac
done
[[ $# -gt 0 ]] || { echo "usage: $0 [--load quiet|build|spin] [--pairs N] [--cores C] BIN..." >&2; exit 2; }
for bin in "$@"; do [[ -x "$bin" ]] || { echo "not a program: $bin" >&2; exit 2; }; done
here=$(cd "$(dirname "$0")/.." && pwd)
scratch=$(mktemp -d)
loader=
stop() {
  if [[ -n "$loader" ]]; then kill -- -"$loader" 2>/dev/null || true; wait "$loader" 2>/dev/null || true; fi
  rm -rf "$scratch"
}
trap stop EXIT
case "$load" in
  quiet) ;;
  build)
    setsid bash -c "while :; do rm -rf '$scratch/b'; cmake -S '$here' -B '$scratch/b' -DCMAKE_BUILD_TYPE=Release >/dev/null 2>&1; cmake --build '$scratch/b' -j24 >/dev/null 2>&1; done" &
    loader=$!
    sleep 45 ;;  # until the compilers are all running
  spin)
    n=$(awk -F, '{print NF}' <<<"$cores")
    setsid bash -c "for i in \$(seq $n); do taskset -c '$cores' sh -c 'while :; do :; done' & done; wait" &
    loader=$!
    sleep 1 ;;
  *) echo "unknown load: $load" >&2; exit 2 ;;
esac
echo "load $load, cores $cores: render_med_ms render_p99_ms render_max_ms build_med_ms draw_med_ms (load average)"
for ((i = 1; i <= pairs; ++i)); do
  for bin in "$@"; do
    avg=$(cut -d' ' -f1 /proc/loadavg)
    line=$(env SDL_RENDER_DRIVER=software xvfb-run -a -s "-screen 0 1280x720x24" taskset -c "$cores" \
      "$bin" --runs 1 --frames 240 --warmup-frames 20 2>&1 | grep -E '^ +1 ' || true)
    awk -v b="$bin" -v a="$avg" '{printf "  %-60s %7s %7s %7s %6s %6s  (%s)\n", b, $3, $4, $5, $6, $7, a}' <<<"$line"
  done
done
