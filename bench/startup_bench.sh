#!/usr/bin/env bash
# Start-up side by side: process start to the first drawn "Menu" frame, today's driver start
# (no scene: the boot object never runs) against the full boot (`--scene Loading`: UserLoginObj,
# SPlayer.CheckInit, the SDK facade, the queue, the data store, server time and the host), under
# Xvfb with SDL's software renderer. The two are run in alternating rounds so that the load of
# a shared machine falls on both alike. Writes bench/results/startup_bench.txt.
# Usage: bench/startup_bench.sh [build-dir] [rounds]   (default build/renderbench, 3 rounds of 5)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/renderbench}"
rounds="${2:-3}"
out="$root/bench/results/startup_bench.txt"

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBW_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j3 --target render_bench bramblewatch >/dev/null

bench=(env SDL_RENDER_DRIVER=software xvfb-run -a -s "-screen 0 1280x720x24" "$build/bench/render_bench")
today=("${bench[@]}" --runs 5 --first-frame "$build/apps/bramblewatch/bramblewatch")
boot=("${today[@]}" --start-scene Loading)

mkdir -p "$(dirname "$out")"
{
  echo "# startup_bench: process start to the first drawn Menu frame, without and with the boot"
  echo "# date: $(date -u '+%Y-%m-%d %H:%M UTC')"
  echo "# nproc: $(nproc), load average at start: $(cut -d' ' -f1-3 /proc/loadavg)"
  echo "# CPU: $(lscpu | sed -n 's/^Model name: *//p' | head -1)"
  echo "# commit: $(git -C "$root" rev-parse --short HEAD) (working tree at the time of the run)"
  echo "# commands (alternating, $rounds rounds):"
  echo "#   $(printf '%q ' "${today[@]}")"
  echo "#   $(printf '%q ' "${boot[@]}")"
  for ((r = 1; r <= rounds; ++r)); do
    echo
    echo "## round $r"
    "${today[@]}" 2>/dev/null
    "${boot[@]}" 2>/dev/null
  done
  echo
  echo "# load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
} | tee "$out"
