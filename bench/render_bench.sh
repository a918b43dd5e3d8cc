#!/usr/bin/env bash
# Builds render_bench and the game in Release, runs both rendering measurements under Xvfb with
# SDL's software renderer, and writes bench/results/render_bench.txt.
# Usage: bench/render_bench.sh [build-dir]   (default build/renderbench)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/renderbench}"
out="$root/bench/results/render_bench.txt"

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBW_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j4 --target render_bench bramblewatch >/dev/null

xvfb=(xvfb-run -a -s "-screen 0 1280x720x24")
bench=(env SDL_RENDER_DRIVER=software "${xvfb[@]}" "$build/bench/render_bench")
# SDL's own choice of renderer: under Xvfb that is OpenGL on Mesa's CPU rasteriser.
sdl_choice=(env -u SDL_RENDER_DRIVER "${xvfb[@]}" "$build/bench/render_bench")
frame_cmd=("${bench[@]}" --runs 3 --frames 240 --warmup-frames 20)
frame2_cmd=("${frame_cmd[@]}" --supersample 2)
gl_cmd=("${sdl_choice[@]}" --runs 3 --frames 240 --warmup-frames 20)
# Level 1 takes about 85 simulated seconds, a little over a minute and a half a run here.
play_cmd=("${bench[@]}" --runs 3 --play-level 1)
first_cmd=("${bench[@]}" --runs 7 --first-frame "$build/apps/bramblewatch/bramblewatch")

mkdir -p "$(dirname "$out")"
{
  echo "# render_bench: drawing in the game window under Xvfb, SDL software renderer"
  echo "# date: $(date -u '+%Y-%m-%d %H:%M UTC')"
  echo "# nproc: $(nproc)"
  echo "# CPU: $(lscpu | sed -n 's/^Model name: *//p' | head -1)"
  echo "# SDL: $(pkg-config --modversion sdl2), Xvfb screen 1280x720x24, Release build"
  echo "# commit: $(git -C "$root" rev-parse --short HEAD) (working tree at the time of the run)"
  echo "# commands:"
  echo "#   bench/render_bench.sh"
  echo "#   $(printf '%q ' "${frame_cmd[@]}")"
  echo "#   $(printf '%q ' "${frame2_cmd[@]}")"
  echo "#   $(printf '%q ' "${gl_cmd[@]}")"
  echo "#   $(printf '%q ' "${play_cmd[@]}")"
  echo "#   $(printf '%q ' "${first_cmd[@]}")"
  echo
  "${frame_cmd[@]}"
  echo
  "${frame2_cmd[@]}"
  echo
  "${gl_cmd[@]}"
  echo
  "${play_cmd[@]}"
  echo
  "${first_cmd[@]}" 2>/dev/null
} | tee "$out"
