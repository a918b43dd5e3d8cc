#!/usr/bin/env bash
# Before and after, side by side in one run: two builds' render_bench and game, run in turn
# under Xvfb with SDL's software renderer, on the same cores.
#   BEFORE, AFTER: folders holding render_bench and bramblewatch (a build's bench/ and
#   apps/bramblewatch/ copied together, or build/release with both targets built).
# Usage: bench/frames_compare.sh BEFORE AFTER [rounds] [cores]   (cores: a taskset list)
#   FRAMES_SECTIONS=battle: only the battle's start after the loading screen (AFTER's
#   render_bench --battle-start timing both games; BEFORE then needs bramblewatch only).
# Prints every run; compare the columns of the same round. Also checks that both games
# draw the same pictures (offscreen screenshots of the menu, the level map and a battle at
# three moments, byte for byte).
set -uo pipefail
before="$1"
after="$2"
rounds="${3:-3}"
cores="${4:-}"
pin=()
[[ -n "$cores" ]] && pin=(taskset -c "$cores")
find_exe() {  # folder name
  for p in "$1/$2" "$1/bench/$2" "$1/apps/bramblewatch/$2"; do
    [[ -x "$p" ]] && { echo "$p"; return; }
  done
  echo "no $2 in $1" >&2
  exit 2
}
xvfb=(xvfb-run -a -s "-screen 0 1280x720x24")
run() {  # label exe args...
  local label="$1"
  shift
  echo "## $label: $*"
  env SDL_RENDER_DRIVER=software "${xvfb[@]}" "${pin[@]}" "$@" 2>/dev/null | grep -E "^ +[0-9]+ |median"
}

echo "# frames_compare: before $before, after $after, $rounds rounds, cores ${cores:-any}"
echo "# date: $(date -u '+%Y-%m-%d %H:%M UTC'), load average: $(cut -d' ' -f1-3 /proc/loadavg)"
sections="${FRAMES_SECTIONS:-all}"
for r in $(seq 1 "$rounds"); do
  echo
  echo "# round $r"
  for side in before after; do
    dir=$before
    [[ $side == after ]] && dir=$after
    echo "## $side battle start after the loading screen (battle_first_ms; what was readied ahead)"
    env SDL_RENDER_DRIVER=software "${xvfb[@]}" "${pin[@]}" "$(find_exe "$after" render_bench)" --runs 1 \
      --battle-start "$(find_exe "$dir" bramblewatch)" 2>/dev/null | grep -E "^ +[0-9]+ |ahead:"
    [[ $sections == battle ]] && continue
    rb=$(find_exe "$dir" render_bench)
    run "$side level 1 played (first_frame_ms, prepare_ms)" "$rb" --runs 1 --play-level 1
    run "$side stress frames" "$rb" --runs 1 --frames 240 --warmup-frames 20
    run "$side start to the menu's first frame" "$rb" --runs 3 --first-frame "$(find_exe "$dir" bramblewatch)"
    echo "## $side level 12 by the bot, headless (UI hit test every frame): user+sys CPU seconds"
    /usr/bin/time -f "   %U + %S s" "${pin[@]}" "$(find_exe "$dir" bramblewatch)" --autoplay 12 --seed 7 2>&1 | tail -2
  done
done

echo
echo "# pictures: offscreen screenshots of both games, byte for byte"
shots() {  # game out
  local data
  data=$(mktemp -d)
  mkdir -p "$2"
  {
    echo '{"op":"load","scene":"Menu"}'
    echo '{"op":"step","frames":5}'
    echo "{\"op\":\"screenshot\",\"path\":\"$2/menu.png\"}"
    echo '{"op":"load","scene":"Level"}'
    echo '{"op":"step","frames":5}'
    echo "{\"op\":\"screenshot\",\"path\":\"$2/level.png\"}"
    echo '{"op":"load","scene":"Game"}'
    echo '{"op":"step","frames":3}'
    echo "{\"op\":\"screenshot\",\"path\":\"$2/battle_0s.png\"}"
    echo '{"op":"autoplay","on":true}'
    echo '{"op":"step","frames":600}'
    echo "{\"op\":\"screenshot\",\"path\":\"$2/battle_10s.png\"}"
    echo '{"op":"step","frames":1200}'
    echo "{\"op\":\"screenshot\",\"path\":\"$2/battle_30s.png\"}"
    echo '{"op":"quit"}'
  } | "$1" --drive --data-dir "$data" --seed 7 >/dev/null 2>&1
  rm -rf "$data"
}
tmp=$(mktemp -d)
shots "$(find_exe "$before" bramblewatch)" "$tmp/before"
shots "$(find_exe "$after" bramblewatch)" "$tmp/after"
for f in menu level battle_0s battle_10s battle_30s; do
  if [[ -f "$tmp/before/$f.png" ]] && cmp -s "$tmp/before/$f.png" "$tmp/after/$f.png"; then
    echo "   $f.png identical"
  else
    echo "   $f.png DIFFERS (or is missing)"
  fi
done
rm -rf "$tmp"
